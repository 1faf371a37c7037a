// The photo viewer of the map pages: one photo over the page with its name below it, closed by
// its button, a click beside the photo or the Escape key. Names are shown as text.
var Lytebox = (function () {
    'use strict';
    var box = null;
    var image = null;
    var caption = null;

    function label(key, fallback) {
        var table = window.gvoLangTable;
        return table && typeof table[key] === 'string' ? table[key] : fallback;
    }

    function build() {
        box = document.createElement('div');
        box.id = 'lbOverlay';
        box.className = 'lb-overlay';
        var frame = document.createElement('figure');
        frame.className = 'lb-frame';
        image = document.createElement('img');
        image.id = 'lbImage';
        caption = document.createElement('figcaption');
        caption.id = 'lbCaption';
        var closer = document.createElement('button');
        closer.id = 'lbClose';
        closer.type = 'button';
        closer.textContent = label('close', 'Close');
        closer.addEventListener('click', close);
        frame.appendChild(image);
        frame.appendChild(caption);
        frame.appendChild(closer);
        box.appendChild(frame);
        box.addEventListener('click', function (event) {
            if (event.target === box) close();
        });
        document.addEventListener('keydown', function (event) {
            if (event.key === 'Escape') close();
        });
        document.body.appendChild(box);
    }

    function show(source, name) {
        if (!box) build();
        image.src = source;
        image.alt = name == null ? '' : String(name);
        caption.textContent = image.alt;
        box.classList.add('lb-open');
    }

    function close() {
        if (!box) return;
        box.classList.remove('lb-open');
        image.removeAttribute('src');
    }

    return Object.freeze({ show: show, close: close });
})();
