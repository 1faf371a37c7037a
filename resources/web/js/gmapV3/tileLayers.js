// The layers of map tiles of the program's map pages: the online tiles and the local tile sets,
// as the program lists them ({layers: [...], chosen: id}), each drawn from the program's own tile
// scheme. A chooser on the map offers them when there is more than one; the one the user picks
// is reported as the page's map type ("NormalMap" for the online tiles, else the set's id), so
// that the program keeps it. Beyond the zoom levels a set has, the nearest one it has is scaled;
// where the set has no tiles (outside its bounds, too far out, or none came for the view) the map
// says "no tiles here" instead of showing a plain ground. Names and credits are shown as text.
(function () {
'use strict';

var ONLINE_TYPE = 'NormalMap';
// The closest zoom level the map goes to on a local set, whose tiles are scaled beyond its own.
var DEEPEST = 22;
// Levels above a set's coarsest that are still drawn from it (each one four times the tiles).
var SHRUNK_LEVELS = 2;

function text(value) {
    var span = document.createElement('span');
    span.textContent = value == null ? '' : String(value);
    return span.innerHTML;
}

function label(key, fallback) {
    var table = window.gvoLangTable || {};
    return typeof table[key] === 'string' ? table[key] : fallback;
}

function isZoom(z) {
    return typeof z === 'number' && isFinite(z) && z >= 0 && z <= 30;
}

function makeLayer(record) {
    var local = record.local === true;
    var low = isZoom(record.minZoom) ? Math.floor(record.minZoom) : 0;
    var high = isZoom(record.maxZoom) ? Math.max(low, Math.floor(record.maxZoom)) : 19;
    var options = {
        attribution: text(record.attribution),
        minNativeZoom: low,
        maxNativeZoom: high,
        minZoom: local ? Math.max(0, low - SHRUNK_LEVELS) : 0,
        maxZoom: local ? Math.max(DEEPEST, high) : high
    };
    var b = record.bounds;
    if (local && Array.isArray(b) && b.length === 4 && b.every(function (v) { return isFinite(v); })) {
        options.bounds = L.latLngBounds([Number(b[0]), Number(b[1])], [Number(b[2]), Number(b[3])]);
    }
    var layer = L.tileLayer(String(record.url), options);
    layer.gvoRecord = record;
    layer.gvoType = local ? String(record.id) : ONLINE_TYPE;
    return layer;
}

// The tiles as one shows them on the map; remove() takes them away again.
function Layers(map, value, onChoose) {
    this.map = map;
    this.onChoose = onChoose;
    this.layers = [];
    this.current = null;
    this.control = null;
    var records = value && Array.isArray(value.layers) ? value.layers : [];
    var self = this;
    records.forEach(function (record) {
        if (!record || typeof record.url !== 'string' || !/^gtstile:\/\//.test(record.url)) return;
        var layer = makeLayer(record);
        layer.on('tileload', function (e) { e.tile.setAttribute('data-gvo-drawn', '1'); });
        layer.on('load', function () { self.showNotice(); });
        self.layers.push(layer);
    });
    if (this.layers.length === 0) return;
    // The map's zoom follows the layer shown, but it may always go out to the whole world.
    map.options.minZoom = 0;
    var chosen = this.layers.filter(function (l) { return l.gvoRecord.id === value.chosen; })[0];
    this.show(chosen || this.layers[0]);
    if (this.layers.length > 1) {
        var base = {};
        this.layers.forEach(function (layer, i) {
            // The chooser writes its names as markup: the names go in as text.
            var name = text(layer.gvoRecord.name) || String(i + 1);
            while (base[name]) name += ' ';
            base[name] = layer;
        });
        this.control = L.control.layers(base, null, { position: 'topright' }).addTo(map);
    }
    this.onBaseChange = function (e) {
        if (self.layers.indexOf(e.layer) < 0 || e.layer === self.current) return;
        self.current = e.layer;
        self.showNotice();
        if (self.onChoose) self.onChoose(e.layer.gvoType);
    };
    map.on('baselayerchange', this.onBaseChange);
    this.onMove = function () { self.showNotice(); };
    map.on('moveend zoomend', this.onMove);
}

Layers.prototype.show = function (layer) {
    if (this.current && this.current !== layer) this.map.removeLayer(this.current);
    this.current = layer;
    if (!this.map.hasLayer(layer)) layer.addTo(this.map);
    this.showNotice();
};

// Whether the chosen set has nothing to show for the view.
Layers.prototype.nothingHere = function () {
    var layer = this.current;
    if (!layer || !layer.gvoRecord.local || !layer._map) return false;
    var zoom = this.map.getZoom();
    if (zoom < layer.options.minZoom || zoom > layer.options.maxZoom) return true;
    var bounds = layer.options.bounds;
    if (bounds && !this.map.getBounds().intersects(bounds)) return true;
    // Every tile of the view was asked for and none came.
    if (layer.isLoading()) return false;
    var container = layer.getContainer();
    return !!container && !container.querySelector('img[data-gvo-drawn]');
};

Layers.prototype.showNotice = function () {
    var box = this.map.getContainer();
    var notice = box.querySelector('.gvo-no-tiles');
    var show = this.nothingHere();
    if (!show) {
        if (notice) notice.parentNode.removeChild(notice);
        return;
    }
    if (!notice) {
        notice = document.createElement('div');
        notice.className = 'gvo-no-tiles';
        notice.style.cssText = 'position:absolute;left:50%;top:40%;transform:translate(-50%,-50%);' +
            'z-index:450;padding:6px 12px;background:rgba(255,255,255,0.85);color:#333;' +
            'border-radius:4px;font:14px sans-serif;pointer-events:none;';
        box.appendChild(notice);
    }
    notice.textContent = label('noTilesHere', 'no tiles here');
};

Layers.prototype.typeName = function () {
    return this.current ? this.current.gvoType : ONLINE_TYPE;
};

Layers.prototype.remove = function () {
    var map = this.map;
    if (this.control) this.control.remove();
    if (this.onBaseChange) map.off('baselayerchange', this.onBaseChange);
    if (this.onMove) map.off('moveend zoomend', this.onMove);
    this.layers.forEach(function (layer) { if (map.hasLayer(layer)) map.removeLayer(layer); });
    this.layers = [];
    this.current = null;
    var notice = map.getContainer().querySelector('.gvo-no-tiles');
    if (notice) notice.parentNode.removeChild(notice);
};

window.gvoTileLayers = Object.freeze({
    // Shows the layers of the program's list on the map; onChoose(type) hears the user's choice.
    show: function (map, value, onChoose) { return new Layers(map, value, onChoose); }
});
})();
