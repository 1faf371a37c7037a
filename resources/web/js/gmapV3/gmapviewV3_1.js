// The map of the tracker's map pane. The page that the program writes holds the project as
// globals (gvoInitOption, the placemarks as records gvoaMarkers or as one table gvoPlaceTable,
// gvoaLines, gvnPoiType, gvnLineType); mapMain draws them with Leaflet, lines on one canvas so
// that long tracks stay fast, placemarks that would overlap as clusters, and the functions below
// are the ones the program calls to keep the page in step without writing it again.
//
// The page talks back through jsCmd.Call with command texts "cmd:name:argument:...": a click on
// a placemark or a line selects it in the program, the add tools put a placemark or a
// destination where the map is clicked next, the edit button of a placemark's popup opens its
// dialog, a view the user moved to becomes the program's view, the cursor's position goes out
// once an animation frame at most, and the capture button saves a picture of the map.
//
// Texts of the project reach the page only as text (textContent, attributes). The one piece of
// HTML the program writes, a placemark's info text, is rebuilt from the few tags the program
// itself puts there; records the program passes to the functions are read, never run.
(function () {
'use strict';

var state = {
    map: null,
    renderer: null,
    // The placemarks (PlaceClusters, made below), by slot their rows of the page's table,
    // records and markers, and the page's table of placemarks.
    places: null,
    slotRows: [],
    slotRecords: new Map(),
    slotMarkers: new Map(),
    table: null,
    // The placemarks are drawn on the lines' canvas (CanvasMarker), not as elements.
    canvasMarkers: false,
    lines: {},
    hiddenLines: {},
    selectedPoi: null,
    selectedLine: null,
    position: null,
    // The add tool waiting for a click on the map: 'UserAddPOI', 'UserAddDest' or null.
    addTool: null,
    // The view the program knows ("lat:lon:zoom"), and how deep the page is in a move of the
    // program's own: neither goes back to the program.
    knownView: null,
    quietMoves: 0,
    // The cursor position waiting for the next animation frame.
    cursor: null,
    cursorFrame: 0,
    // The layers of map tiles the program lists (tileLayers.js), when it lists them.
    tiles: null,
    // The measure the lines are coloured by (tileLayers.js), made with the map.
    colours: null
};

// --- Commands to the program ------------------------------------------------------------------

// Arguments are numbers and words of the page's own; none holds the separator.
function command() {
    if (!window.jsCmd) return;
    window.jsCmd.Call(['cmd'].concat(Array.prototype.slice.call(arguments)).join(':'));
}

function coordinate(degrees) {
    return Number(degrees).toFixed(8);
}

function label(key, fallback) {
    var table = window.gvoLangTable || {};
    return typeof table[key] === 'string' ? table[key] : fallback;
}

function poiKind() {
    return window.gvnPoiType || 9;
}

function lineKind() {
    return window.gvnLineType || 11;
}

function isPosition(lat, lon) {
    return isFinite(lat) && isFinite(lon) && Math.abs(lat) <= 90 && Math.abs(lon) <= 180;
}

function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text == null ? '' : String(text);
    return e;
}

// --- Records passed as text -------------------------------------------------------------------

var NUMBER = /-?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?/y;
var WORD = /[A-Za-z_$][\w$]*/y;
var ESCAPES = { n: '\n', r: '\r', t: '\t', b: '\b', f: '\f', v: '\v', '0': '\0' };

// A script object literal of the program's: objects with quoted or plain keys, strings in
// single or double quotes with backslash escapes, numbers, true, false, null and arrays.
// Throws on anything else.
function parseRecord(src) {
    var i = 0;
    function fail() {
        throw new SyntaxError('unexpected text in a record at ' + i);
    }
    function skipBlanks() {
        while (i < src.length && /\s/.test(src.charAt(i))) i++;
    }
    function string() {
        var quote = src.charAt(i++);
        var out = '';
        for (;;) {
            if (i >= src.length) fail();
            var c = src.charAt(i++);
            if (c === quote) return out;
            if (c !== '\\') {
                out += c;
                continue;
            }
            c = src.charAt(i++);
            if (c === 'u' || c === 'x') {
                var n = c === 'u' ? 4 : 2;
                var hex = src.substr(i, n);
                if (!/^[0-9A-Fa-f]+$/.test(hex) || hex.length !== n) fail();
                out += String.fromCharCode(parseInt(hex, 16));
                i += n;
            } else {
                out += ESCAPES.hasOwnProperty(c) ? ESCAPES[c] : c;
            }
        }
    }
    function sticky(pattern) {
        pattern.lastIndex = i;
        var m = pattern.exec(src);
        if (!m) fail();
        i = pattern.lastIndex;
        return m[0];
    }
    function value() {
        skipBlanks();
        var c = src.charAt(i);
        if (c === '{') return object();
        if (c === '[') return array();
        if (c === "'" || c === '"') return string();
        if (c === '-' || c === '.' || (c >= '0' && c <= '9')) return Number(sticky(NUMBER));
        var word = sticky(WORD);
        if (word === 'true') return true;
        if (word === 'false') return false;
        if (word === 'null') return null;
        fail();
    }
    function array() {
        var out = [];
        i++;
        skipBlanks();
        if (src.charAt(i) === ']') {
            i++;
            return out;
        }
        for (;;) {
            out.push(value());
            skipBlanks();
            var c = src.charAt(i++);
            if (c === ']') return out;
            if (c !== ',') fail();
        }
    }
    function object() {
        var out = Object.create(null);
        i++;
        skipBlanks();
        if (src.charAt(i) === '}') {
            i++;
            return out;
        }
        for (;;) {
            skipBlanks();
            var c = src.charAt(i);
            var key = c === "'" || c === '"' ? string() : sticky(WORD);
            skipBlanks();
            if (src.charAt(i++) !== ':') fail();
            out[key] = value();
            skipBlanks();
            c = src.charAt(i++);
            if (c === '}') return out;
            if (c !== ',') fail();
        }
    }
    var result = value();
    skipBlanks();
    if (i !== src.length) fail();
    return result;
}

// A text the program escaped for a script string: its backslash escapes undone.
function unescapeScriptText(text) {
    return String(text).replace(/\\(.)/g, function (all, c) {
        return ESCAPES.hasOwnProperty(c) && c !== '0' ? ESCAPES[c] : c;
    });
}

function fileUrl(path) {
    return 'file://' + String(path).split('/').map(encodeURIComponent).join('/');
}

// --- Placemarks -------------------------------------------------------------------------------

// The info text of a placemark: parsed where nothing runs and nothing loads, then rebuilt from
// bold, line breaks and rating images; everything else becomes text.
function memoContent(memo) {
    var out = element('div', 'gmv-memo');
    if (!memo) return out;
    var doc = new DOMParser().parseFromString('<!DOCTYPE html><body>' + memo, 'text/html');
    copyAllowed(doc.body, out);
    return out;
}

function copyAllowed(from, to) {
    for (var node = from.firstChild; node; node = node.nextSibling) {
        if (node.nodeType === 3) {
            to.appendChild(document.createTextNode(node.nodeValue));
        } else if (node.nodeType !== 1) {
            continue;
        } else if (node.tagName === 'BR') {
            to.appendChild(document.createElement('br'));
        } else if (node.tagName === 'B') {
            var bold = document.createElement('b');
            copyAllowed(node, bold);
            to.appendChild(bold);
        } else if (node.tagName === 'IMG') {
            var rating = /Rating_(\d{1,2})\.png$/.exec(node.getAttribute('src') || '');
            if (rating) to.appendChild(element('span', 'gmv-rating', '\u2605'.repeat(+rating[1])));
        } else {
            to.appendChild(document.createTextNode(node.textContent));
        }
    }
}

function popupContent(record) {
    var box = element('div', 'gmv-popup');
    box.appendChild(element('div', 'gmv-popup-name', record.name));
    box.appendChild(memoContent(record.memo));
    var option = window.gvoInitOption || {};
    if (option.poiCmd && option.poiCmd.funcEdit) {
        var edit = element('button', 'gmv-edit', label('edit', 'Edit'));
        edit.type = 'button';
        var id = Number(record.id);
        edit.addEventListener('click', function () {
            command(record.isdest === true ? 'DestProperyEdit' : 'POIProperyEdit', id);
        });
        box.appendChild(edit);
    }
    return box;
}

// From this many placemarks on, a page draws them on the canvas of its lines instead of making
// an element for each: thousands of elements take the page a minute and hundreds of megabytes.
// Either way a placemark shows the same icon and shadow, its name when the pointer is on it and
// its balloon, and a click selects it.
var CANVAS_MARKERS_FROM = 500;

// The default marker's pictures as a canvas draws them: the icon as it is, as a destination
// (the hue the destination style turns it to) and selected (with the selection's glow).
var markerPictures = null;

function markerPicture(dest, selected) {
    if (!markerPictures) {
        var icon = new L.Icon.Default();
        markerPictures = {
            options: icon.options,
            shadow: new Image(),
            variants: {},
            ready: false
        };
        var source = new Image();
        source.onload = function () {
            var o = markerPictures.options;
            var glow = 4;
            [[false, false], [true, false], [false, true], [true, true]].forEach(function (v) {
                var canvas = document.createElement('canvas');
                canvas.width = o.iconSize[0] + 2 * glow;
                canvas.height = o.iconSize[1] + 2 * glow;
                var ctx = canvas.getContext('2d');
                var filters = [];
                if (v[0]) filters.push('hue-rotate(150deg)');
                if (v[1]) filters.push('drop-shadow(0 0 4px #ff7800)');
                ctx.filter = filters.length ? filters.join(' ') : 'none';
                ctx.drawImage(source, glow, glow, o.iconSize[0], o.iconSize[1]);
                markerPictures.variants[v.join()] = { canvas: canvas, glow: glow };
            });
            markerPictures.ready = true;
            if (state.renderer && state.renderer._map && state.renderer._redraw) {
                state.renderer._redrawBounds = null;
                state.renderer._redraw();
            }
        };
        source.src = icon._getIconUrl('icon');
        markerPictures.shadow.src = icon._getIconUrl('shadow');
    }
    return markerPictures.ready ? markerPictures.variants[[!!dest, !!selected].join()] : null;
}

// A placemark drawn by the canvas renderer of the lines: picked by its icon's box, its balloon
// and name tip at the icon as a marker has them.
var CanvasMarker = L.CircleMarker.extend({
    // Its mouse events stay its own, as a marker's do: an add tool's click on it is no click on
    // the map.
    options: { radius: 12, stroke: false, fill: false, interactive: true, bubblingMouseEvents: false },
    initialize: function (latlng, record) {
        L.CircleMarker.prototype.initialize.call(this, latlng, this.options);
        this.gvoRecord = record;
        this.gvoSelected = false;
        markerPicture(false, false);
    },
    _iconBox: function () {
        var o = markerPictures.options;
        var min = this._point.subtract(o.iconAnchor);
        return L.bounds(min, min.add(o.iconSize));
    },
    _updateBounds: function () {
        var o = markerPictures.options;
        var min = this._point.subtract(o.iconAnchor);
        var shadowMin = this._point.subtract(o.shadowAnchor || o.iconAnchor);
        this._pxBounds = L.bounds([min.subtract([4, 4]), min.add(o.iconSize).add([4, 4]),
                                   shadowMin, shadowMin.add(o.shadowSize || o.iconSize)]);
    },
    _containsPoint: function (p) {
        return this._iconBox().contains(p);
    },
    _updatePath: function () {
        var renderer = this._renderer;
        if (!renderer._drawing || this._empty()) return;
        var picture = markerPicture(this.gvoRecord.isdest === true, this.gvoSelected);
        if (!picture) return;
        var o = markerPictures.options;
        var ctx = renderer._ctx;
        ctx.globalAlpha = 1;
        if (markerPictures.shadow.complete && o.shadowSize) {
            var at = this._point.subtract(o.shadowAnchor || o.iconAnchor);
            ctx.drawImage(markerPictures.shadow, at.x, at.y, o.shadowSize[0], o.shadowSize[1]);
        }
        var min = this._iconBox().min;
        ctx.drawImage(picture.canvas, min.x - picture.glow, min.y - picture.glow);
    },
    _getPopupAnchor: function () {
        return markerPictures.options.popupAnchor;
    },
    _getTooltipAnchor: function () {
        return markerPictures.options.tooltipAnchor;
    },
    // The balloon opens at the icon, wherever on it the click was.
    _openPopup: function () {
        if (this._popup && this._map) this.openPopup();
    },
    setSelected: function (selected) {
        this.gvoSelected = selected;
        this.redraw();
    }
});

function markersOnCanvas() {
    return state.canvasMarkers === true;
}

// Placemarks on a map's canvas whose icons would lie on each other at the zoom shown are one
// cluster: a bubble with their number, whose tip says how many it holds and whose click zooms in
// to them. From CLUSTER_UNTIL_ZOOM on (or the map's deepest zoom) each shows on its own. The
// tracker's map and the planner's map keep their placemarks in one of these each.
var CLUSTER_RADIUS = 24;
var CLUSTER_UNTIL_ZOOM = 18;
var MAX_LATITUDE = 85.0511287798;

var ClusterMarker = L.CircleMarker.extend({
    options: { stroke: true, color: '#ffffff', weight: 2, opacity: 1, fill: true,
               fillColor: '#1f4fd8', fillOpacity: 0.85, interactive: true,
               bubblingMouseEvents: false },
    initialize: function (latlng, count) {
        L.CircleMarker.prototype.initialize.call(this, latlng, this.options);
        this.gvoCount = count;
        this.setRadius(9 + 2 * String(count).length);
    },
    _updatePath: function () {
        L.CircleMarker.prototype._updatePath.call(this);
        var renderer = this._renderer;
        if (!renderer._drawing || this._empty()) return;
        var ctx = renderer._ctx;
        ctx.save();
        ctx.fillStyle = '#ffffff';
        ctx.font = 'bold 11px sans-serif';
        ctx.textAlign = 'center';
        ctx.textBaseline = 'middle';
        ctx.fillText(String(this.gvoCount), this._point.x, this._point.y);
        ctx.restore();
    }
});

function cellKey(cx, cy) {
    return cx * 16777216 + cy;
}

// The placemarks, each in a slot of position arrays that the clusters are made from: its id
// (null once taken away), position and the map's pixel position at zoom 0 (spherical Mercator
// of 256-pixel tiles, which the clusters scale to their zoom). The owner makes a placemark's
// marker only when it is first shown; the slot of an id is looked up through a map made when
// first asked for, so that a hundred thousand placemarks load as a few numbers each.
// The owner gives: map() and renderer() (a canvas), active() (whether the placemarks are shown
// this way at all), markerOf(slot) (the marker of a placemark shown on its own) and selected()
// (the id of the placemark that stands alone and over the others, or null).
function PlaceClusters(owner) {
    this.owner = owner;
    this.clear();
}

PlaceClusters.prototype = {
    // Every placemark gone, with the marks shown of them.
    clear: function () {
        if (this.shown) this.shown.forEach(function (layer) { layer.remove(); });
        this.slots = { id: [], lat: [], lon: [], x: [], y: [] };
        this.slotOf = null;
        this.count = 0;
        this.levels = {};
        this.shown = new Map();
    },
    add: function (id, lat, lon) {
        var slots = this.slots;
        var slot = slots.id.length;
        var sin = Math.sin(Math.max(-MAX_LATITUDE, Math.min(MAX_LATITUDE, lat)) * Math.PI / 180);
        slots.id.push(id);
        slots.lat.push(lat);
        slots.lon.push(lon);
        slots.x.push((lon + 180) / 360 * 256);
        slots.y.push((0.5 - Math.log((1 + sin) / (1 - sin)) / (4 * Math.PI)) * 256);
        if (this.slotOf) this.slotOf.set(id, slot);
        this.count++;
        return slot;
    },
    // The slot of a placemark's id, -1 for none.
    slot: function (id) {
        if (!this.slotOf) {
            var slotOf = this.slotOf = new Map();
            this.slots.id.forEach(function (slotId, slot) {
                if (slotId !== null) slotOf.set(slotId, slot);
            });
        }
        var slot = this.slotOf.get(id);
        return slot === undefined ? -1 : slot;
    },
    id: function (slot) {
        return this.slots.id[slot];
    },
    latLng: function (slot) {
        return L.latLng(this.slots.lat[slot], this.slots.lon[slot]);
    },
    // Takes the placemark out (its marker is the owner's to remove); its slot, -1 for none.
    remove: function (id) {
        var slot = this.slot(id);
        if (slot < 0) return -1;
        this.shown.delete('p' + id);
        this.slots.id[slot] = null;
        this.slotOf.delete(id);
        this.count--;
        return slot;
    },
    // The clusters of a zoom level, each the placemarks whose icons lie within CLUSTER_RADIUS
    // pixels of its first one, found through a grid of cells of that size: made once a level,
    // in one pass over the placemarks.
    clustersAt: function (zoom) {
        var made = this.levels[zoom];
        if (made) return made;
        made = { cells: new Map(), list: [] };
        var scale = Math.pow(2, zoom);
        var reach = CLUSTER_RADIUS * CLUSTER_RADIUS;
        var slots = this.slots;
        // Placemarks of a track come in its order: most join the cluster the one before joined.
        var last = null;
        for (var slot = 0; slot < slots.id.length; slot++) {
            if (slots.id[slot] === null) continue;
            var x = slots.x[slot] * scale;
            var y = slots.y[slot] * scale;
            var found = null;
            if (last && (last.x - x) * (last.x - x) + (last.y - y) * (last.y - y) <= reach)
                found = last;
            var cx = Math.floor(x / CLUSTER_RADIUS);
            var cy = Math.floor(y / CLUSTER_RADIUS);
            for (var dx = -1; dx <= 1 && !found; dx++) {
                for (var dy = -1; dy <= 1 && !found; dy++) {
                    var near = made.cells.get(cellKey(cx + dx, cy + dy));
                    if (!near) continue;
                    for (var i = 0; i < near.length; i++) {
                        var c = near[i];
                        if ((c.x - x) * (c.x - x) + (c.y - y) * (c.y - y) <= reach) {
                            found = c;
                            break;
                        }
                    }
                }
            }
            if (!found) {
                found = { x: x, y: y, slots: [] };
                var key = cellKey(cx, cy);
                if (!made.cells.has(key)) made.cells.set(key, []);
                made.cells.get(key).push(found);
                made.list.push(found);
            }
            found.slots.push(slot);
            last = found;
        }
        this.levels[zoom] = made;
        return made;
    },
    // The clusters whose first placemark lies in the view or near enough for its icon to reach
    // in.
    clustersInView: function (zoom) {
        var made = this.clustersAt(zoom);
        var view = this.owner.map().getPixelBounds();
        var pad = 2 * CLUSTER_RADIUS;
        var x0 = Math.floor((view.min.x - pad) / CLUSTER_RADIUS);
        var y0 = Math.floor((view.min.y - pad) / CLUSTER_RADIUS);
        var x1 = Math.floor((view.max.x + pad) / CLUSTER_RADIUS);
        var y1 = Math.floor((view.max.y + pad) / CLUSTER_RADIUS);
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > made.list.length) {
            return made.list.filter(function (c) {
                var cx = Math.floor(c.x / CLUSTER_RADIUS), cy = Math.floor(c.y / CLUSTER_RADIUS);
                return cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1;
            });
        }
        var shown = [];
        for (var x = x0; x <= x1; x++) {
            for (var y = y0; y <= y1; y++) {
                var here = made.cells.get(cellKey(x, y));
                if (here) shown.push.apply(shown, here);
            }
        }
        return shown;
    },
    // The bounds of the placemarks of the slots (every slot when null).
    bounds: function (list) {
        var slots = this.slots;
        var south = Infinity, west = Infinity, north = -Infinity, east = -Infinity;
        var n = list ? list.length : slots.id.length;
        for (var i = 0; i < n; i++) {
            var slot = list ? list[i] : i;
            if (slots.id[slot] === null) continue;
            south = Math.min(south, slots.lat[slot]);
            north = Math.max(north, slots.lat[slot]);
            west = Math.min(west, slots.lon[slot]);
            east = Math.max(east, slots.lon[slot]);
        }
        return south <= north ? L.latLngBounds([south, west], [north, east]) : L.latLngBounds([]);
    },
    untilZoom: function () {
        return Math.min(CLUSTER_UNTIL_ZOOM, this.owner.map().getMaxZoom());
    },
    zoomInto: function (slots) {
        var map = this.owner.map();
        var bounds = this.bounds(slots);
        if (!bounds.isValid()) return;
        var zoom = map.getZoom();
        var target = Math.max(zoom + 1, Math.min(map.getBoundsZoom(bounds), this.untilZoom()));
        map.setView(bounds.getCenter(), target);
    },
    clusterLayer: function (cluster, slots) {
        var self = this;
        var map = this.owner.map();
        var count = slots.length;
        var layer = new ClusterMarker(map.unproject([cluster.x, cluster.y], map.getZoom()), count);
        layer.options.renderer = this.owner.renderer();
        layer.bindTooltip(element('span', '', label('placemarks', '%d placemarks').replace('%d', count)),
                          { direction: 'top' });
        layer.on('click', function () { self.zoomInto(slots); });
        return layer;
    },
    // Puts on the canvas what the view shows of the placemarks: their clusters at this zoom and
    // the placemarks that stand alone, the selected one always on its own and over the others.
    // What left the view leaves the canvas; markers are made only for placemarks shown.
    show: function () {
        this.frame = 0;
        var owner = this.owner;
        var map = owner.map();
        if (!map || !owner.active()) return;
        var self = this;
        var zoom = map.getZoom();
        var apart = zoom >= this.untilZoom();
        var selected = owner.selected();
        var selectedSlot = selected === null ? -1 : this.slot(selected);
        var wanted = new Map();
        this.clustersInView(zoom).forEach(function (cluster) {
            var slots = cluster.slots;
            if (selectedSlot >= 0 && slots.indexOf(selectedSlot) >= 0) {
                slots = slots.filter(function (slot) { return slot !== selectedSlot; });
            }
            if (apart || slots.length === 1) {
                slots.forEach(function (slot) { wanted.set('p' + self.slots.id[slot], { slot: slot }); });
            } else if (slots.length > 1) {
                wanted.set('c' + cluster.x + ':' + cluster.y + ':' + slots.length,
                           { cluster: cluster, slots: slots });
            }
        });
        if (selectedSlot >= 0) wanted.set('p' + selected, { slot: selectedSlot });
        this.shown.forEach(function (layer, key) {
            if (wanted.has(key)) return;
            layer.remove();
            self.shown.delete(key);
        });
        wanted.forEach(function (what, key) {
            if (self.shown.has(key)) return;
            var layer = what.cluster ? self.clusterLayer(what.cluster, what.slots)
                                     : owner.markerOf(what.slot);
            layer.addTo(map);
            self.shown.set(key, layer);
        });
        if (selectedSlot >= 0) this.shown.get('p' + selected).bringToFront();
    },
    // The placemarks changed: the clusters are made again for the next frame.
    changed: function () {
        this.levels = {};
        if (this.frame || !this.owner.map() || !this.owner.active()) return;
        this.frame = window.requestAnimationFrame(this.show.bind(this));
    }
};

// The tracker's placemarks: the clusters' slots, and for each slot its row of the page's table
// (-1 for a record the program gave), its record, made from the table when first needed, and
// its marker.
state.places = new PlaceClusters({
    map: function () { return state.map; },
    renderer: function () { return state.renderer; },
    active: markersOnCanvas,
    markerOf: function (slot) { return markerOfSlot(slot); },
    selected: function () { return state.selectedPoi; }
});

function addSlot(id, lat, lon, row) {
    var slot = state.places.add(id, lat, lon);
    state.slotRows[slot] = row;
    return slot;
}

function slotOf(id) {
    return state.places.slot(id);
}

function recordOf(slot) {
    var record = state.slotRecords.get(slot);
    if (!record) {
        var table = state.table;
        var row = state.slotRows[slot];
        record = {
            id: table.id[row],
            lat: table.lat[row],
            lon: table.lon[row],
            name: table.name[row],
            memo: table.memo[row],
            isdest: table.isdest[row] === true
        };
        state.slotRecords.set(slot, record);
    }
    return record;
}

function latLngOf(slot) {
    return state.places.latLng(slot);
}

function showPlaces() {
    state.places.show();
}

function placesChanged() {
    state.places.changed();
}

function makeMarker(slot) {
    var id = state.places.id(slot);
    var record = recordOf(slot);
    var name = record.name == null ? '' : String(record.name);
    var marker;
    if (markersOnCanvas()) {
        marker = new CanvasMarker(latLngOf(slot), record);
        marker.options.renderer = state.renderer;
        if (name) marker.bindTooltip(element('span', '', name), { direction: 'top' });
    } else {
        var icon = new L.Icon.Default({ className: record.isdest === true ? 'gmv-dest' : '' });
        marker = L.marker(latLngOf(slot), { icon: icon, title: name, alt: name, keyboard: false });
        marker.gvoRecord = record;
    }
    marker.bindPopup(function () { return popupContent(marker.gvoRecord); }, { maxWidth: 320 });
    marker.on('click', function () {
        selectPoi(id);
        command('onSelectPOI', poiKind(), Number(id));
    });
    return marker;
}

function markerOfSlot(slot) {
    var marker = state.slotMarkers.get(slot);
    if (!marker) {
        marker = makeMarker(slot);
        state.slotMarkers.set(slot, marker);
    }
    return marker;
}

// The marker of a placemark, made when first asked for; null for none.
function markerOf(id) {
    var slot = slotOf(id);
    return slot < 0 ? null : markerOfSlot(slot);
}

// The marker of a placemark when one was made.
function madeMarkerOf(id) {
    var slot = slotOf(id);
    return slot < 0 ? null : state.slotMarkers.get(slot) || null;
}

function removePlace(id) {
    var slot = state.places.remove(id);
    if (slot < 0) return false;
    var marker = state.slotMarkers.get(slot);
    if (marker) marker.remove();
    state.slotMarkers.delete(slot);
    state.slotRecords.delete(slot);
    if (state.selectedPoi === id) state.selectedPoi = null;
    return true;
}

// Every placemark off the page, for content given anew as a whole.
function clearPlaces() {
    state.slotMarkers.forEach(function (marker) { marker.remove(); });
    state.places.clear();
    state.slotRows = [];
    state.slotRecords = new Map();
    state.slotMarkers = new Map();
    state.table = null;
    state.selectedPoi = null;
}

function removeMarker(id) {
    if (removePlace(id)) placesChanged();
}

// A placemark at a position, of a row of the page's table or of a record the program gave; on
// the canvas it waits for showPlaces, an element shows at once.
function putPlace(id, lat, lon, row, record) {
    if (!isPosition(lat, lon)) return -1;
    var slot = addSlot(id, lat, lon, row);
    if (record) state.slotRecords.set(slot, record);
    if (!markersOnCanvas()) {
        var marker = markerOfSlot(slot);
        marker.addTo(state.map);
        marker.getElement().setAttribute('data-poi-id', id);
    }
    return slot;
}

// A placemark of a record the program gave, in place of the one of its id.
function addRecord(record) {
    if (!record || typeof record !== 'object') return null;
    var id = String(record.id);
    removePlace(id);
    return putPlace(id, Number(record.lat), Number(record.lon), -1, record) < 0 ? null : id;
}

// The page's table of placemarks: a column for each field of a marker record, a row for each
// placemark.
function tableRows(table) {
    if (!table || typeof table !== 'object' || !Array.isArray(table.id)) return 0;
    var n = table.id.length;
    var whole = ['lat', 'lon', 'name', 'memo', 'isdest'].every(function (column) {
        return Array.isArray(table[column]) && table[column].length === n;
    });
    return whole ? n : 0;
}

// The rows of a new page: one placemark each (the program writes each once).
function addTable(table) {
    var n = tableRows(table);
    state.table = n > 0 ? table : null;
    for (var row = 0; row < n; row++)
        putPlace(String(table.id[row]), Number(table.lat[row]), Number(table.lon[row]), row, null);
}

function addMarker(record) {
    var wasSelected = record && typeof record === 'object' && state.selectedPoi === String(record.id);
    var id = addRecord(record);
    placesChanged();
    if (id !== null && wasSelected) selectPoi(id);
}

function markSelected(marker, selected) {
    if (!marker) return;
    if (marker instanceof CanvasMarker) {
        marker.setSelected(selected);
    } else if (marker.getElement()) {
        marker.getElement().classList.toggle('gmv-selected', selected);
    }
}

function selectPoi(id) {
    if (state.selectedPoi !== null) markSelected(madeMarkerOf(state.selectedPoi), false);
    state.selectedPoi = slotOf(id) >= 0 ? id : null;
    // The selected placemark leaves its cluster.
    showPlaces();
    if (state.selectedPoi === null) return;
    var marker = markerOf(id);
    markSelected(marker, true);
    marker.openPopup();
}

// --- Lines ------------------------------------------------------------------------------------

function lineColor(color) {
    return /^#[0-9A-Fa-f]{6}$/.test(color) ? color : '#1f4fd8';
}

function lineWidth(width) {
    var w = Number(width);
    return w > 0 && w < 50 ? w : 3;
}

function lineStyle(record, selected) {
    var weight = lineWidth(record.width);
    return {
        color: lineColor(record.color),
        weight: selected ? weight + 3 : weight,
        opacity: selected ? 1 : 0.8
    };
}

function removeLine(id) {
    var line = state.lines[id];
    if (!line) return;
    hideLine(line);
    delete state.lines[id];
    if (state.colours) state.colours.showLegend();
}

function hideLine(line) {
    line.remove();
    if (line.gvoColours) line.gvoColours.remove();
}

function addLine(record) {
    if (!record || typeof record !== 'object') return;
    var id = String(record.id);
    removeLine(id);
    var path = Array.isArray(record.pathAry) ? record.pathAry : [];
    var points = [];
    for (var i = 0; i < path.length; i++) {
        var p = path[i];
        if (p && isPosition(+p[0], +p[1])) points.push([+p[0], +p[1]]);
    }
    if (points.length === 0) return;
    var options = lineStyle(record, state.selectedLine === id);
    options.renderer = state.renderer;
    var line = L.polyline(points, options);
    line.gvoRecord = record;
    // Placemarks drawn on the same canvas stay over every line.
    line.bindTooltip(element('span', '', record.name), { sticky: true });
    line.on('click', function (e) {
        // With an add tool waiting, the click is the map's: the new object goes on the line.
        if (state.addTool) return;
        L.DomEvent.stop(e);
        selectLine(id);
        command('onSelectPOI', lineKind(), Number(id));
    });
    state.lines[id] = line;
    if (!state.hiddenLines[id]) showLine(line);
}

function showLine(line) {
    line.addTo(state.map);
    if (line.gvoColours) line.gvoColours.addTo(state.map);
    if (markersOnCanvas()) {
        if (line.gvoColours) line.gvoColours.eachLayer(function (run) { run.bringToBack(); });
        line.bringToBack();
    }
}

// A line drawn in the colours of a measure keeps its own path for the pointer (its tip, a
// click) but shows only its runs.
function styleLine(line, selected) {
    var style = lineStyle(line.gvoRecord, selected);
    if (line.gvoColours) {
        style.opacity = 0;
        line.gvoColours.eachLayer(function (run) { run.setStyle({ weight: style.weight }); });
    }
    line.setStyle(style);
}

function selectLine(id) {
    var old = state.lines[state.selectedLine];
    if (old) styleLine(old, false);
    var line = state.lines[id];
    state.selectedLine = line ? id : null;
    if (state.colours) state.colours.showLegend();
    if (!line) return;
    styleLine(line, true);
    if (state.map.hasLayer(line)) {
        line.bringToFront();
        if (!state.map.getBounds().intersects(line.getBounds())) state.map.fitBounds(line.getBounds());
    }
}

// --- Lines in the colours of what was measured ------------------------------------------------
// The program gives each line's runs of one colour (appLineColours); the page draws every colour
// of a line as one path of many pieces, so that a long track costs a few paths, not one a point.

function lineColouring() {
    if (!state.colours && window.gvoTileLayers) {
        state.colours = window.gvoTileLayers.lineColouring({
            map: function () { return state.map; },
            lines: function () { return state.lines; },
            ask: function (word, ids) { command('lineColours', word, ids); },
            take: takeColours,
            drop: dropColours,
            recordOf: function (line) { return line.gvoColourRecord; },
            preferred: function () { return state.lines[state.selectedLine] || null; }
        });
    }
    return state.colours;
}

function colourLines(word) {
    if (lineColouring()) lineColouring().choose(word);
}

function askColours(ids) {
    if (state.colours) state.colours.ask(ids);
}

function dropColours(line) {
    if (!line || !line.gvoColours) return;
    line.gvoColours.remove();
    line.gvoColours = null;
    line.gvoColourRecord = null;
    styleLine(line, state.selectedLine === String(line.gvoRecord.id));
}

function takeColours(line, record) {
    var id = String(record.id);
    dropColours(line);
    var weight = lineStyle(line.gvoRecord, state.selectedLine === id).weight;
    var group = window.gvoTileLayers.colourRuns(line.getLatLngs(), record,
                                                { weight: weight, renderer: state.renderer });
    if (!group) return;
    line.gvoColours = group;
    line.gvoColourRecord = record;
    styleLine(line, state.selectedLine === id);
    if (state.map.hasLayer(line)) {
        hideLine(line);
        showLine(line);
    }
}

// The lines of the ids in the colours of the measure they were asked in (lineColours).
window.appLineColours = function (text) {
    if (state.colours) state.colours.take(text);
};

// --- Building the map -------------------------------------------------------------------------

function tileLayer(option) {
    var url = option.tileUrl;
    // Only the fields the tile layer fills in; any other would fail every tile.
    if (typeof url !== 'string' || !/^https?:\/\//i.test(url) ||
        !/^[^{}]*(\{[sxyzr]\}[^{}]*)*$/.test(url)) {
        return null;
    }
    var credit = element('span', '', option.tileAttribution || '');
    return L.tileLayer(url, { attribution: credit.innerHTML, maxZoom: 19 });
}

// The program's own pages list their layers of tiles, with a chooser; a saved page draws the
// online tiles of its address alone.
function showTiles(layers) {
    var option = window.gvoInitOption || {};
    if (state.tiles) state.tiles.remove();
    state.tiles = null;
    if (layers && window.gvoTileLayers) {
        state.tiles = window.gvoTileLayers.show(state.map, layers, {
            choose: function (type) { command('mapTypeChanged', type); },
            overlays: function (choice) { command('mapOverlays', choice); },
            heatPoint: function (lat, lon, zoom) {
                command('heatAt', coordinate(lat), coordinate(lon), zoom);
            },
            colouring: colourLines
        });
        var colours = lineColouring();
        if (colours && state.tiles.colouring !== colours.word) colours.choose(state.tiles.colouring);
        return;
    }
    var tiles = tileLayer(option);
    if (tiles) tiles.addTo(state.map);
}

// --- What the user does on the map -------------------------------------------------------------

function currentView() {
    var c = state.map.getCenter().wrap();
    return coordinate(c.lat) + ':' + coordinate(c.lng) + ':' + state.map.getZoom();
}

// A move the program asked for: it knows the view that results.
function quietly(move) {
    state.quietMoves++;
    try {
        move();
    } finally {
        state.quietMoves--;
    }
    state.knownView = currentView();
}

function onMoveEnd() {
    if (state.quietMoves > 0) return;
    var view = currentView();
    if (view === state.knownView) return;
    state.knownView = view;
    command('wndZoomTo', view);
}

function onMouseMove(e) {
    // Beyond the top and bottom of the world the map has no positions: the pointer there is at
    // the world's edge.
    var edge = L.Projection.SphericalMercator.MAX_LATITUDE;
    var at = e.latlng.wrap();
    state.cursor = L.latLng(Math.max(-edge, Math.min(edge, at.lat)), at.lng);
    if (state.cursorFrame) return;
    state.cursorFrame = window.requestAnimationFrame(function () {
        state.cursorFrame = 0;
        command('mapMouseMove', coordinate(state.cursor.lat), coordinate(state.cursor.lng));
    });
}

function armTool(name) {
    state.addTool = state.addTool === name ? null : name;
    var tools = document.querySelectorAll('.gmv-tools a[data-tool]');
    for (var i = 0; i < tools.length; i++) {
        tools[i].classList.toggle('gmv-armed', tools[i].getAttribute('data-tool') === state.addTool);
    }
    state.map.getContainer().classList.toggle('gmv-adding', state.addTool !== null);
}

function onMapClick(e) {
    if (!state.addTool) return;
    var tool = state.addTool;
    armTool(null);
    var at = e.latlng.wrap();
    command(tool, coordinate(at.lat), coordinate(at.lng));
}

function toolButton(bar, className, text, act) {
    var button = L.DomUtil.create('a', className, bar);
    button.href = '#';
    button.setAttribute('role', 'button');
    button.title = text;
    button.setAttribute('aria-label', text);
    L.DomEvent.on(button, 'click', function (e) {
        L.DomEvent.stop(e);
        act();
    });
    return button;
}

// The tool bar: reload, the two add tools and the capture button, as the program allows.
var ToolBar = L.Control.extend({
    options: { position: 'topleft' },
    onAdd: function () {
        var option = window.gvoInitOption || {};
        var tBar = option.tBar || {};
        var bar = L.DomUtil.create('div', 'leaflet-bar gmv-tools');
        L.DomEvent.disableClickPropagation(bar);
        if (tBar.funcReload) {
            toolButton(bar, 'gmv-tool-reload', label('reload', 'Reload the map'), function () {
                command('ReloadGoogleMapPage');
            });
        }
        if (tBar.funcAddPOI) {
            toolButton(bar, 'gmv-tool-add-poi', label('addPoi', 'Add a placemark'), function () {
                armTool('UserAddPOI');
            }).setAttribute('data-tool', 'UserAddPOI');
            toolButton(bar, 'gmv-tool-add-dest', label('addDest', 'Add a destination'),
                       function () { armTool('UserAddDest'); }).setAttribute('data-tool', 'UserAddDest');
        }
        if (window.gvoEnableScreenCapture === true) {
            toolButton(bar, 'gmv-tool-capture', label('capture', 'Save the map as a picture'),
                       function () { command('ScreenCapture'); });
        }
        return bar;
    }
});

// The scale bar, each of its boxes wide enough for its text: where a round distance gives too
// short a box for its label ("10000 km" near the whole world), a longer round distance is shown.
function fittingScale() {
    var FittingScale = L.Control.Scale.extend({
        _update: function () {
            var base = this.options.maxWidth;
            try {
                for (var tries = 0; tries < 8; tries++) {
                    L.Control.Scale.prototype._update.call(this);
                    if (!this._cutsText()) break;
                    this.options.maxWidth = Math.round(this.options.maxWidth * 1.25);
                }
            } finally {
                this.options.maxWidth = base;
            }
        },
        _cutsText: function () {
            return [this._mScale, this._iScale].some(function (box) {
                return !!box && box.clientWidth > 0 && box.scrollWidth > box.clientWidth;
            });
        }
    });
    return new FittingScale();
}

function dataBounds() {
    var bounds = state.places.bounds(null);
    Object.keys(state.lines).forEach(function (id) { bounds.extend(state.lines[id].getBounds()); });
    return bounds;
}

window.mapMain = function () {
    if (typeof L === 'undefined' || state.map) return;
    var option = window.gvoInitOption || {};
    // A page kept as a web archive is shown without its scripts: lines drawn as vector paths
    // stay in the document the archive keeps, where a canvas would keep nothing.
    var vector = window.gvbVectorLines === true;
    state.renderer = vector ? L.svg({ padding: 0.5 }) : L.canvas({ padding: 0.5 });
    state.map = L.map('gMap', {
        preferCanvas: !vector,
        renderer: state.renderer,
        attributionControl: false,
        worldCopyJump: true
    });
    L.control.attribution({ prefix: false }).addTo(state.map);
    fittingScale().addTo(state.map);
    showTiles(option.tileLayers);
    var lat = Number(option.startLat);
    var lon = Number(option.startLon);
    var zoom = Number(option.zoomLevel);
    quietly(function () {
        state.map.setView(isPosition(lat, lon) ? [lat, lon] : [45, 10],
                          isFinite(zoom) ? zoom : 2);
    });
    new ToolBar().addTo(state.map);
    state.map.on('moveend', onMoveEnd);
    state.map.on('moveend', showPlaces);
    state.map.on('mousemove', onMouseMove);
    state.map.on('click', onMapClick);
    // The placemarks come as records (gvoaMarkers) or, from the map pane, as one table.
    showData(window.gvoaLines, window.gvoPlaceTable, window.gvoaMarkers,
             option.fitToTrack === true && !isSportPage());
    if (!isSportPage()) reportDrawn();
};

// The program's lines and placemarks on the map, which holds none. Data newly loaded (fit) is
// shown whole; otherwise the view moves only when everything lies outside it. The move is
// reported, so the program's view follows. The sport page fits its content itself.
function showData(lines, table, markers, fit) {
    lines = Array.isArray(lines) ? lines : [];
    markers = Array.isArray(markers) ? markers : [];
    state.canvasMarkers = state.renderer instanceof L.Canvas &&
        markers.length + tableRows(table) >= CANVAS_MARKERS_FROM;
    lines.forEach(addLine);
    askColours(lines.map(function (record) { return record && String(record.id); }));
    addTable(table);
    markers.forEach(addRecord);
    var bounds = dataBounds();
    if (bounds.isValid() && (fit || !state.map.getBounds().intersects(bounds))) {
        state.map.fitBounds(bounds, { maxZoom: 15, animate: false });
    }
    showPlaces();
}

// The page tells the program once it has drawn what it holds (after the frame that drew it), so
// that the program speaks of the result only when the user sees it.
function reportDrawn() {
    var pictures = markersOnCanvas() ? markerPicture(false, false) : true;
    if (!pictures) {
        setTimeout(reportDrawn, 20);
        return;
    }
    window.requestAnimationFrame(function () {
        window.requestAnimationFrame(function () { command('onInitGMap'); });
    });
}

window.initLayout = function () {
    document.documentElement.classList.add('gmv-page');
};

// --- The functions the program calls ----------------------------------------------------------

function isLineKind(kind) {
    return Number(kind) === lineKind();
}

// The layers of map tiles anew, as the program lists them (a record as text): the options
// changed.
window.appSetTileLayers = fromText(function (layers) {
    if (state.map) showTiles(layers);
});

// The heatmap's count at the place the page asked about (heatAt).
window.appHeatCount = function (count) {
    if (state.tiles) state.tiles.showHeatCount(count);
};

window.appReload = function () {
    if (window.jsCmd) window.jsCmd.Call('CMD:ReloadPage');
};

// The map pane's data anew, as its page file would hold it: the placemark table, the line
// records and whether the data was newly loaded. The page keeps its map and tiles; what it
// showed of the old data goes, as on a page written again.
window.appTakeData = function (table, lines, fit) {
    if (!state.map) {
        // Not built yet: the map is built with this data.
        window.gvoPlaceTable = table;
        window.gvoaLines = lines;
        if (window.gvoInitOption && fit === true) window.gvoInitOption.fitToTrack = true;
        return;
    }
    clearPlaces();
    Object.keys(state.lines).forEach(removeLine);
    state.selectedLine = null;
    state.hiddenLines = {};
    showData(lines, table, [], fit === true);
    reportDrawn();
};

window.onSelectPOI = function (kind, id) {
    if (isLineKind(kind)) {
        selectLine(String(id));
    } else {
        selectPoi(String(id));
    }
};

window.onSelectLine = function (kind, id) {
    if (isLineKind(kind)) {
        selectLine(String(id));
    } else {
        selectPoi(String(id));
    }
};

window.wndZoomTo = function (lat, lon, zoom) {
    lat = Number(lat);
    lon = Number(lon);
    zoom = Number(zoom);
    if (state.map && isPosition(lat, lon) && isFinite(zoom)) {
        quietly(function () { state.map.setView([lat, lon], zoom, { animate: false }); });
    }
};

window.onToggleTrackDisplay = function (listText) {
    var rows;
    try {
        rows = JSON.parse(listText);
    } catch (e) {
        return;
    }
    if (!Array.isArray(rows)) return;
    rows.forEach(function (row) {
        if (!row || row.id == null) return;
        var id = String(row.id);
        var hidden = row.check !== 'true';
        state.hiddenLines[id] = hidden;
        var line = state.lines[id];
        if (!line) return;
        if (hidden) {
            hideLine(line);
        } else if (!state.map.hasLayer(line)) {
            showLine(line);
        }
    });
};

window.onPosition = function (lat, lon) {
    lat = Number(lat);
    lon = Number(lon);
    if (!state.map || !isPosition(lat, lon)) return;
    if (!state.position) {
        var icon = L.divIcon({ className: 'gmv-position', iconSize: [18, 18] });
        state.position = L.marker([lat, lon], { icon: icon, interactive: false, keyboard: false });
        state.position.addTo(state.map);
    } else {
        state.position.setLatLng([lat, lon]);
    }
    if (!state.map.getBounds().contains([lat, lon])) state.map.panTo([lat, lon]);
};

window.OnUpdatePoiInfoWindow = function (kind, id) {
    var marker = madeMarkerOf(String(id));
    if (marker && marker.isPopupOpen()) marker.setPopupContent(popupContent(marker.gvoRecord));
};

function fromText(add) {
    return function (recordText) {
        var record;
        try {
            record = parseRecord(String(recordText));
        } catch (e) {
            return;
        }
        add(record);
    };
}

window.onAddPOI = fromText(addMarker);
window.onEditPOI = fromText(addMarker);
window.onAddDest = fromText(addMarker);
function addColouredLine(record) {
    addLine(record);
    if (record) askColours([String(record.id)]);
}

window.onAddLine = fromText(addColouredLine);
window.onEditLine = fromText(addColouredLine);

window.onDelPOI = function (id) {
    removeMarker(String(id));
};

window.onPhotoShow = function (path, name) {
    if (window.Lytebox) window.Lytebox.show(fileUrl(unescapeScriptText(path)), name);
};

window.onPhotoClose = function () {
    if (window.Lytebox) window.Lytebox.close();
};

// --- The sport map control's page ---------------------------------------------------------------

// The page of a sport map (its options name enableGraphMarker) shows one activity or a route.
// It fits the map to its content, gives the position marker the picture of the activity's
// sport, takes new content as a whole from appGenerateData, redraws only the lines it shows,
// shows the chart's marker range, and tells the program where the pointer is and where the
// user moved the map; moves the program asks for are not reported back.

var sport = {
    icon: null,
    userMoved: false,
    pointer: null,
    rangeMarkers: [null, null],
    rangeBox: null,
    noPositions: null,
    // The marks of the laps' ends, and a list that came before the map was built.
    lapEnds: [],
    waitingLapEnds: null
};

// An activity recorded without positions (an indoor ride, a pool swim) has lines that draw
// nothing: the page says so, rather than showing an empty map as if something were missing.
function showNoPositions(lines) {
    if (sport.noPositions) sport.noPositions.remove();
    sport.noPositions = null;
    if (!Array.isArray(lines) || lines.length === 0 || Object.keys(state.lines).length > 0) return;
    var control = L.control({ position: 'topright' });
    control.onAdd = function () {
        return element('div', 'gmv-no-positions',
                       label('noPositions', 'This activity has no positions: no map shows it.'));
    };
    control.addTo(state.map);
    sport.noPositions = control;
}

function isSportPage() {
    var option = window.gvoInitOption;
    return !!option && typeof option === 'object' && 'enableGraphMarker' in option;
}

function sendCommand(parts) {
    if (window.jsCmd) window.jsCmd.Call(['cmd'].concat(parts).join(':'));
}

function degrees(value) {
    return Number(value).toFixed(8);
}

// The picture of an icon object of the program's: a file of the web folder, size and tip.
function pictureIcon(option) {
    if (!option || typeof option !== 'object') return null;
    var folder = String(option.relPath || '');
    var file = String(option.fileName || '');
    if (!/^([\w-]+\/)*$/.test(folder) || !/^[\w.-]+$/.test(file)) return null;
    var size = [Number(option.width), Number(option.height)];
    var anchor = [Number(option.anchorX), Number(option.anchorY)];
    if (!(size[0] > 0 && size[1] > 0 && isFinite(anchor[0]) && isFinite(anchor[1]))) return null;
    return L.icon({
        iconUrl: String(window.gvsProductPath || '') + folder + file,
        iconSize: size,
        iconAnchor: anchor,
        className: 'gmv-sport-position'
    });
}

function setPositionIcon(icon) {
    if (!icon) return;
    sport.icon = icon;
    if (state.position) state.position.setIcon(icon);
}

// A move the program asked for: whatever the user did before is not reported with it.
function programMove(move) {
    return function () {
        sport.userMoved = false;
        return move.apply(this, arguments);
    };
}

function reportUserMoves() {
    var box = state.map.getContainer();
    ['mousedown', 'touchstart', 'wheel', 'dblclick', 'keydown'].forEach(function (type) {
        box.addEventListener(type, function () { sport.userMoved = true; }, true);
    });
    state.map.on('moveend', function () {
        if (!sport.userMoved) return;
        sport.userMoved = false;
        var centre = state.map.getCenter();
        sendCommand(['wndZoomTo', degrees(centre.lat), degrees(centre.lng), state.map.getZoom()]);
    });
    // At most one pointer report a frame.
    state.map.on('mousemove', function (event) {
        var waiting = sport.pointer !== null;
        sport.pointer = event.latlng;
        if (waiting) return;
        window.requestAnimationFrame(function () {
            var at = sport.pointer;
            sport.pointer = null;
            sendCommand(['mapMouseMove', degrees(at.lat), degrees(at.lng)]);
        });
    });
}

var drawMap = window.mapMain;
window.mapMain = function () {
    drawMap();
    if (!isSportPage() || !state.map) return;
    var option = window.gvoInitOption;
    var bounds = dataBounds();
    if (option.fitToTrack && bounds.isValid()) state.map.fitBounds(bounds, { animate: false });
    showNoPositions(window.gvoaLines);
    setPositionIcon(pictureIcon(option.iconPosOpt));
    reportUserMoves();
    if (sport.waitingLapEnds) showLapEnds(sport.waitingLapEnds);
    sport.waitingLapEnds = null;
    sendCommand(['onAfterInitGData']);
};

window.wndZoomTo = programMove(window.wndZoomTo);

var showPosition = programMove(window.onPosition);
window.onPosition = function (lat, lon) {
    showPosition(lat, lon);
    if (isSportPage() && state.position && sport.icon) state.position.setIcon(sport.icon);
};

// A sport map is told of every edited track; it redraws those it shows.
var editLine = window.onEditLine;
var editShownLine = fromText(function (record) {
    if (record && typeof record === 'object' && state.lines[String(record.id)]) addLine(record);
});
window.onEditLine = function (recordText) {
    (isSportPage() ? editShownLine : editLine)(recordText);
};

window.appReloadData = function () {
    sendCommand(['GenerateData']);
};

// The whole content anew: script arrays of line and marker records and the position marker's
// icon object, read as data. Texts that do not read leave the page as it is.
window.appGenerateData = function (linesText, markersText, iconText) {
    var lines, markers, icon;
    try {
        lines = parseRecord(String(linesText));
        markers = parseRecord(String(markersText));
        icon = parseRecord(String(iconText));
    } catch (e) {
        return;
    }
    if (!state.map || !Array.isArray(lines) || !Array.isArray(markers)) return;
    clearPlaces();
    Object.keys(state.lines).forEach(removeLine);
    state.canvasMarkers = state.renderer instanceof L.Canvas && markers.length >= CANVAS_MARKERS_FROM;
    markers.forEach(addRecord);
    showPlaces();
    lines.forEach(addLine);
    askColours(lines.map(function (record) { return record && String(record.id); }));
    showNoPositions(lines);
    setPositionIcon(pictureIcon(icon));
};

// A mark of the class and size on the map with the label in it and the title as its tip; null
// where the place is none.
function labelledMark(className, size, lat, lon, label, title) {
    lat = Number(lat);
    lon = Number(lon);
    if (!isPosition(lat, lon)) return null;
    var icon = L.divIcon({ className: className, html: '', iconSize: [size, size] });
    var mark = L.marker([lat, lon], { icon: icon, title: String(title || ''), keyboard: false });
    mark.addTo(state.map);
    mark.getElement().textContent = String(label || '');
    return mark;
}

function showRangeMarker(index, lat, lon, label, title) {
    var old = sport.rangeMarkers[index];
    if (old) old.remove();
    sport.rangeMarkers[index] = labelledMark('gmv-range-marker', 20, lat, lon, label, title);
}

function rangeRow(table, cells, header) {
    var row = table.insertRow(-1);
    cells.forEach(function (text, i) {
        row.appendChild(element(header || i === 0 ? 'th' : 'td', '', text));
    });
}

function showRangeTable(range) {
    if (!sport.rangeBox) {
        var control = L.control({ position: 'bottomleft' });
        control.onAdd = function () { return element('div', 'gmv-range'); };
        control.addTo(state.map);
        sport.rangeBox = control.getContainer();
    }
    var box = sport.rangeBox;
    box.textContent = '';
    box.appendChild(element('div', 'gmv-range-title', range.MarkerInfo));
    var table = element('table');
    rangeRow(table, ['', range.Marker1, range.Marker2], true);
    rangeRow(table, [range.Distance, range.DistanceData1, range.DistanceData2]);
    rangeRow(table, [range.Elevation, range.ElevationData1, range.ElevationData2]);
    rangeRow(table, [range.Speed, range.SpeedData1, range.SpeedData2]);
    rangeRow(table, [range.Time, range.TimeData1, range.TimeData2]);
    box.appendChild(table);
}

// The chart's two markers with the figures between them, a JSON object of texts.
window.onUpdateMarker = function (rangeText) {
    var range;
    try {
        range = JSON.parse(String(rangeText));
    } catch (e) {
        return;
    }
    if (!state.map || !range || typeof range !== 'object') return;
    showRangeMarker(0, range.Marker1Lat, range.Marker1Lng, '1', range.Marker1);
    showRangeMarker(1, range.Marker2Lat, range.Marker2Lng, '2', range.Marker2);
    showRangeTable(range);
};

function showLapEnds(ends) {
    sport.lapEnds.forEach(function (mark) { mark.remove(); });
    sport.lapEnds = [];
    ends.forEach(function (end) {
        if (!end || typeof end !== 'object') return;
        var mark = labelledMark('gmv-lap-end', 18, end.lat, end.lon, end.label, end.title);
        if (mark) sport.lapEnds.push(mark);
    });
}

// The ends of the activity's laps, a JSON array of {lat, lon, label, title}: a small numbered
// mark each, in place of those shown before. A list that comes before the map is built waits
// for it; a text that does not read leaves the marks as they are.
window.onShowLapEnds = function (endsText) {
    var ends;
    try {
        ends = JSON.parse(String(endsText));
    } catch (e) {
        return;
    }
    if (!Array.isArray(ends)) return;
    if (!state.map) {
        sport.waitingLapEnds = ends;
        return;
    }
    showLapEnds(ends);
};

// What the page shows, for the program's other page scripts: the map, the drawn objects by id
// and the one map type the page has.
window.gvoMapView = Object.freeze({
    map: function () { return state.map; },
    marker: function (id) { return markerOf(String(id)); },
    // Whether the placemarks are drawn on the canvas rather than as elements.
    markersOnCanvas: markersOnCanvas,
    placemarkCount: function () { return state.places.count; },
    // The marks that stand for placemarks on the map now: clusters and placemarks on their own.
    placemarkMarks: function () {
        return markersOnCanvas() ? state.places.shown.size : state.places.count;
    },
    line: function (id) { return state.lines[String(id)] || null; },
    position: function () { return state.position; },
    lapEnds: function () { return sport.lapEnds.slice(); },
    selectedPoi: function () { return state.selectedPoi; },
    selectedLine: function () { return state.selectedLine; },
    mapTypeName: function () { return state.tiles ? state.tiles.typeName() : 'NormalMap'; },
    parseRecord: parseRecord,
    // Placemarks drawn as clusters, for another page's map (see PlaceClusters).
    PlaceClusters: PlaceClusters
});
})();
