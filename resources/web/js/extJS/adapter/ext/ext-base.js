// The page grid's base: making elements whose texts are set as text, never as markup.
var gvoGridBase = (function () {
'use strict';

function el(tag, className, text) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined && text !== null) node.textContent = String(text);
    return node;
}

function on(node, type, handler) {
    node.addEventListener(type, handler, false);
}

return { el: el, on: on };
})();
