import QtQuick
import QtTest
import "qrc:/"

TestCase {
    name: "Calculator"

    Calculator { id: calc }

    function test_calcRatio_data() {
        return [
            { tag: "1920x1080", w: 1920, h: 1080, text: "16:9" },
            { tag: "1024x768", w: 1024, h: 768, text: "4:3" },
            { tag: "720x576", w: 720, h: 576, text: "1.25:1" },
            { tag: "2:1", w: 800, h: 400, text: "2:1" },
            { tag: "2.35", w: 2350, h: 1000, text: "2.35:1" },
            { tag: "1.5", w: 300, h: 200, text: "1.50:1" },
            { tag: "square", w: 50, h: 50, text: "1:1" },
            { tag: "height 0", w: 640, h: 0, text: "?" }
        ]
    }
    function test_calcRatio(data) {
        compare(calc.calcRatio(data.w, data.h), data.text)
    }

    function test_toHHMMSS_data() {
        return [
            { tag: "59", s: 59, text: "00:00:59" },
            { tag: "3725", s: 3725, text: "01:02:05" },
            { tag: "0", s: 0, text: "00:00:00" },
            { tag: "ten hours", s: 36000, text: "10:00:00" },
            { tag: "100 hours", s: 360000, text: "100:00:00" }
        ]
    }
    function test_toHHMMSS(data) {
        compare(calc.toHHMMSS(data.s), data.text)
    }
}
