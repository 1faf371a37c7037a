// The upload page of the Facebook sharing. The program does the uploading itself; the page only
// tells it that it is ready and shows what is going on. Commands go to the program through
// jsCmd.Call, never through a form or an address.
var gBrowserEngine = gBrowserEngine || '';

function showContextMenu() {
    return false;
}

function sendAppCommand(name, data) {
    if (typeof jsCmd === 'undefined') return;
    jsCmd.Call('cmd:' + name + ':' + JSON.stringify(data || {}));
}

// Posts a message with the texts given; the program adds nothing the page did not send.
function userPostMessage(message, name, description, htmlLink, pictureLink) {
    sendAppCommand('userPostMessage', {
        Message: message, Name: name, Description: description,
        HtmlLink: htmlLink, PictureLink: pictureLink
    });
}

window.addEventListener('load', function () {
    var form = document.getElementById('fi-form');
    if (form) {
        var note = document.createElement('p');
        note.className = 'fb-status';
        note.textContent = 'Sharing your trip on Facebook...';
        form.appendChild(note);
    }
    sendAppCommand('onInitWeb', {});
});
