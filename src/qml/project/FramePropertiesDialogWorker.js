// Builds the entries of the frame information list from plain data handed over by the dialog.
WorkerScript.onMessage = function(request) {
    var entries = []
    for (var k = 0; k < request.images.length; ++k) {
        var image = request.images[k]
        if (image.missing) {
            entries.push({ path: "", name: request.missingText, icon: "images/erro_big.png" })
            continue
        }
        var entry = {}
        for (var key in image.info)
            entry[key] = image.info[key]
        entry.icon = image.icon
        entries.push(entry)
    }
    WorkerScript.sendMessage({ serial: request.serial, entries: entries })
}
