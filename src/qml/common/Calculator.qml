import QtQuick

// Text helpers for sizes and durations.
QtObject {
    // Aspect ratio as "16:9", "4:3" or the ratio to one ("2:1", "2.35:1", "1.50:1");
    // the unknown value when the height is 0.
    function calcRatio(w, h) {
        if (!(h > 0) || !(w >= 0))
            return wrong
        var r = Math.round(w / h * 100) / 100
        if (r === Math.round(16 / 9 * 100) / 100)
            return "16:9"
        if (r === Math.round(4 / 3 * 100) / 100)
            return "4:3"
        return (r === Math.floor(r) ? r.toString() : r.toFixed(2)) + ":1"
    }

    function twoDigits(n) {
        return n < 10 ? "0" + n : n.toString()
    }

    // Hours, minutes and seconds of a whole number of seconds, "01:02:05".
    function toHHMMSS(seconds) {
        var s = Math.floor(seconds)
        var hours = Math.floor(s / 3600)
        var minutes = Math.floor((s % 3600) / 60)
        return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(s % 60)
    }
}
