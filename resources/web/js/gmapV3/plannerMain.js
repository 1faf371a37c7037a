// The planner's map page: the active plan's placemarks and routes on a Leaflet map. The program
// sends the plan with the app* functions below (records as text, read with the map script's
// record reader, never run); the page reports what the user does with jsCmd.Call command texts
// "cmd:<name>:<JSON argument>". Texts of the plan reach the page only as text (textContent).
(function () {
'use strict';

var state = {
    map: null,
    canvas: null,
    // Placemarks as elements of their own, by id.
    markers: {},
    // Placemarks on the canvas (see places()).
    places: null,
    canvasRecords: {},
    dots: {},
    lines: {},
    tool: null,        // 'placemark', 'line' or null
    drawing: null,     // the points of the line being drawn
    drawn: null,       // its polyline
    editing: null,     // the id of the route line being reshaped
    position: null,
    // The layers of map tiles (tileLayers.js) and the program's list of them.
    tiles: null,
    tileList: null
};

function send(name, argument) {
    if (window.jsCmd) window.jsCmd.Call('cmd:' + name + ':' + JSON.stringify(argument || {}));
}

function record(text) {
    return window.gvoMapView.parseRecord(String(text));
}

function label(key, fallback) {
    var table = window.gvoLangTable || {};
    return typeof table[key] === 'string' ? table[key] : fallback;
}

function isPosition(lat, lon) {
    return isFinite(lat) && isFinite(lon) && Math.abs(lat) <= 90 && Math.abs(lon) <= 180;
}

function button(text, action) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.addEventListener('click', action);
    return b;
}

// --- Drawing the plan ---------------------------------------------------------------------------

function popupOf(name, actions) {
    var box = document.createElement('div');
    var title = document.createElement('b');
    title.className = 'name';
    title.textContent = name == null ? '' : String(name);
    box.appendChild(title);
    box.appendChild(document.createElement('br'));
    actions.forEach(function (a) { box.appendChild(button(a[0], a[1])); });
    return box;
}

function drawPlacemark(text, onRoute, finder) {
    drawPlacemarkRecord(record(text), onRoute === 'true', finder === undefined ? 0 : Number(finder));
}

function drawPlacemarkRecord(r, onRoute, finder) {
    if (!r || !isPosition(r.lat, r.lon)) return;
    var id = String(r.id);
    removeMarker(id);
    var marker = L.marker([r.lat, r.lon], { draggable: true, title: String(r.name || '') });
    marker.planId = Number(r.id);
    marker.planName = r.name;
    marker.onRoute = onRoute === true;
    marker.finder = Number(finder) || 0;
    marker.on('click', function () { send('userSelectObj', { Type: 9, Id: marker.planId }); });
    marker.on('dragend', function () {
        var p = marker.getLatLng();
        send('userMovePlacemark', { Id: marker.planId, Lat: p.lat, Lng: p.lng });
    });
    marker.bindPopup(popupOf(r.name, [
        [label('properties', 'Properties...'), function () { send('userEditPlacemark', { Id: marker.planId }); }],
        [label('removePlacemark', 'Remove'), function () { send('userRemovePlacemark', { Id: marker.planId }); }]
    ]));
    marker.addTo(state.map);
    marker.getElement().setAttribute('data-id', id);
    marker.getElement().classList.add('plan-placemark');
    state.markers[id] = marker;
}

// From this many placemarks on, a plan's placemarks are drawn on one canvas instead of as an
// element each: tens of thousands of elements take the page minutes and gigabytes. There,
// placemarks that would lie on each other are one cluster, as on the tracker's map; a dot is
// made for a placemark only when it is first shown on its own. A placemark drawn so shows the
// same popup once picked: it becomes a marker of its own, which drags.
var CANVAS_PLACEMARKS_FROM = 500;

function canvasRenderer() {
    if (!state.canvas) state.canvas = L.canvas({ padding: 0.5 });
    return state.canvas;
}

// The placemarks on the canvas: their clusters, and by id their records and the dots made.
function places() {
    if (!state.places) {
        state.places = new window.gvoMapView.PlaceClusters({
            map: function () { return state.map; },
            renderer: canvasRenderer,
            active: function () { return true; },
            markerOf: function (slot) { return dotOf(state.places.id(slot)); },
            selected: function () { return null; }
        });
    }
    return state.places;
}

function drawCanvasPlacemark(r, onRoute, finder) {
    if (!r || !isPosition(r.lat, r.lon)) return;
    var id = String(r.id);
    removeMarker(id);
    state.canvasRecords[id] = { r: r, onRoute: onRoute === true, finder: Number(finder) || 0 };
    places().add(id, Number(r.lat), Number(r.lon));
    places().changed();
}

function dotOf(id) {
    var dot = state.dots[id];
    if (dot) return dot;
    var entry = state.canvasRecords[id];
    var r = entry.r;
    dot = L.circleMarker([r.lat, r.lon], {
        renderer: canvasRenderer(), radius: 6, weight: 2, color: '#1f4e9c',
        fillColor: '#3f83f0', fillOpacity: 0.9, bubblingMouseEvents: false
    });
    dot.planId = Number(r.id);
    dot.planName = r.name;
    dot.on('click', function () {
        var marker = pickPlacemark(id);
        if (marker) marker.openPopup();
        send('userSelectObj', { Type: 9, Id: dot.planId });
    });
    state.dots[id] = dot;
    return dot;
}

// The placemark of the id as a marker of its own (one drawn on the canvas becomes one).
function pickPlacemark(id) {
    id = String(id);
    var entry = state.canvasRecords[id];
    if (entry) drawPlacemarkRecord(entry.r, entry.onRoute, entry.finder);
    return state.markers[id] || null;
}

function removeMarker(id) {
    id = String(id);
    var m = state.markers[id];
    if (m) {
        m.remove();
        delete state.markers[id];
    }
    if (!state.canvasRecords[id]) return;
    if (state.dots[id]) state.dots[id].remove();
    delete state.dots[id];
    delete state.canvasRecords[id];
    places().remove(id);
    places().changed();
}

// Every placemark off the page.
function removePlacemarks() {
    Object.keys(state.markers).forEach(removeMarker);
    places().clear();
    state.canvasRecords = {};
    state.dots = {};
}

function pathOf(r) {
    var out = [];
    (r.pathAry || []).forEach(function (p) {
        if (p && isPosition(p[0], p[1])) out.push([p[0], p[1]]);
    });
    return out;
}

function drawRoute(text, description, alongRoad, alongText) {
    var r = record(text);
    if (!r) return;
    var id = String(r.id);
    removeLine(id);
    var group = L.featureGroup();
    var own = L.polyline(pathOf(r), { color: r.color || '#800000', weight: Number(r.width) || 3 });
    own.addTo(group);
    if (alongRoad === 'true' && alongText !== undefined) {
        var a = record(alongText);
        L.polyline(pathOf(a), { color: r.color || '#800000', weight: Number(r.width) || 3,
            opacity: 0.5, dashArray: '6 6' }).addTo(group);
    }
    group.planId = Number(r.id);
    group.planName = r.name;
    group.alongRoad = alongRoad === 'true';
    group.own = own;
    group.description = description == null ? '' : String(description);
    group.on('click', function (e) {
        if (e.originalEvent) L.DomEvent.stopPropagation(e);
        send('userSelectObj', { Type: 11, Id: group.planId });
    });
    group.bindPopup(popupOf(r.name, [
        [label('properties', 'Properties...'), function () { send('userEditLine', { Id: group.planId }); }],
        [label('removeLine', 'Remove'), function () { send('userRemoveLine', { Id: group.planId }); }]
    ]));
    group.addTo(state.map);
    var path = own.getElement && own.getElement();
    if (path) {
        path.setAttribute('data-id', id);
        path.classList.add('plan-route');
    }
    state.lines[id] = group;
}

function removeLine(id) {
    var l = state.lines[String(id)];
    if (l) {
        l.remove();
        delete state.lines[String(id)];
    }
}

function pointsOf(latlngs) {
    return latlngs.map(function (p) { return { Lat: p.lat, Lng: p.lng }; });
}

// --- Tools --------------------------------------------------------------------------------------

function setTool(tool) {
    state.tool = tool;
    document.body.classList.toggle('drawing', tool === 'line');
    if (tool !== 'line' && state.drawn) {
        state.drawn.remove();
        state.drawn = null;
        state.drawing = null;
    }
}

function finishLine() {
    var points = state.drawing || [];
    var editing = state.editing;
    setTool(null);
    state.editing = null;
    if (points.length < 2) return;
    if (editing != null) {
        send('userUpdateLine', { Id: editing, PntAry: pointsOf(points) });
    } else {
        send('userAddLine', { Color: '#800000', Width: 3, PntAry: pointsOf(points) });
    }
}

function onMapClick(e) {
    if (state.tool === 'placemark') {
        setTool(null);
        send('userAddPlacemark', { Lat: e.latlng.lat, Lng: e.latlng.lng, Description: '' });
    } else if (state.tool === 'line') {
        state.drawing.push(e.latlng);
        if (!state.drawn) {
            state.drawn = L.polyline(state.drawing, { color: '#800000', weight: 3 }).addTo(state.map);
        } else {
            state.drawn.setLatLngs(state.drawing);
        }
    }
}

function applyTiles() {
    if (!state.map) return;
    if (state.tiles) state.tiles.remove();
    state.tiles = window.gvoTileLayers.show(state.map, state.tileList, function (type) {
        send('mapTypeChanged', { MapType: type });
    });
}

function labelTools() {
    document.getElementById('toolPlacemark').textContent = label('addPlacemark', 'Add Placemark');
    document.getElementById('toolLine').textContent = label('addLine', 'Add Line');
    document.getElementById('toolFinish').textContent = label('finishLine', 'Finish');
    document.getElementById('toolReload').textContent = label('reload', 'Reload the map');
}

// --- The functions the program calls --------------------------------------------------------------

// The layers of map tiles as the program lists them, a record as text.
window.appSetTileLayers = function (listText) {
    try {
        state.tileList = record(listText);
    } catch (e) {
        state.tileList = null;
    }
    applyTiles();
};
window.includeJavascriptFile = function (url) {
    var s = document.createElement('script');
    s.src = String(url);
    s.onload = labelTools;
    document.head.appendChild(s);
};
window.appReload = function () {
    removePlacemarks();
    Object.keys(state.lines).forEach(removeLine);
    send('onInitGMap', {});
};
window.appFitAllObject = function () {
    var bounds = places().bounds(null);
    Object.keys(state.markers).forEach(function (k) { bounds.extend(state.markers[k].getLatLng()); });
    Object.keys(state.lines).forEach(function (k) {
        var b = state.lines[k].getBounds();
        if (b.isValid()) bounds.extend(b);
    });
    if (bounds.isValid()) state.map.fitBounds(bounds, { maxZoom: 15 });
};
window.appAddPlacemark = drawPlacemark;
window.appUpdatePlacemark = drawPlacemark;
// Placemarks of a plan of total placemarks, many a call: a list [[record, onRoute, finder], ...]
// as text.
window.appAddPlacemarks = function (listText, total) {
    var list;
    try {
        list = record(listText);
    } catch (e) {
        return;
    }
    if (!Array.isArray(list)) return;
    var many = Math.max(list.length, Number(total) || 0) >= CANVAS_PLACEMARKS_FROM;
    var draw = many ? drawCanvasPlacemark : drawPlacemarkRecord;
    list.forEach(function (entry) {
        if (Array.isArray(entry) && entry[0] && typeof entry[0] === 'object')
            draw(entry[0], entry[1] === true, entry[2]);
    });
};
window.appRemovePlacemark = function (id) { removeMarker(id); };
window.appSelectPlacemark = function (kind, id) {
    var m = pickPlacemark(id);
    if (m) {
        state.map.panTo(m.getLatLng());
        m.openPopup();
    }
};
window.appAddRouteLine = drawRoute;
window.appUpdateRouteLine = drawRoute;
window.appRemoveRouteLine = function (id) { removeLine(id); };
window.appSelectRouteLine = function (kind, id) {
    var l = state.lines[String(id)];
    if (l && l.getBounds().isValid()) state.map.fitBounds(l.getBounds(), { maxZoom: 15 });
};
window.onPosition = function (lat, lon) {
    lat = Number(lat);
    lon = Number(lon);
    if (!isPosition(lat, lon)) return;
    if (!state.position) {
        state.position = L.circleMarker([lat, lon], { radius: 6, color: '#0000ff' }).addTo(state.map);
    } else {
        state.position.setLatLng([lat, lon]);
    }
    state.map.panTo([lat, lon]);
};
window.placeMarker = function () { setTool('placemark'); };
window.startLine = function () {
    setTool('line');
    state.drawing = [];
};
// Reshapes a route line: its points become the line being drawn, sent back when finished.
window.onEditLine = function (id) {
    var l = state.lines[String(id)];
    if (!l) return;
    setTool('line');
    state.editing = l.planId;
    state.drawing = l.own.getLatLngs().slice();
    state.drawn = L.polyline(state.drawing, { color: '#800000', weight: 3 }).addTo(state.map);
};

window.gvoPlanMap = Object.freeze({
    map: function () { return state.map; },
    marker: function (id) { return state.markers[String(id)] || null; },
    // Placemarks on the page, as elements or on the canvas.
    markerCount: function () { return Object.keys(state.markers).length + places().count; },
    // The marks that stand for placemarks on the map now: elements, clusters and dots.
    placemarkMarks: function () { return Object.keys(state.markers).length + places().shown.size; },
    lineCount: function () { return Object.keys(state.lines).length; },
    line: function (id) { return state.lines[String(id)] || null; },
    tool: function () { return state.tool; },
    mapTypeName: function () { return state.tiles ? state.tiles.typeName() : 'NormalMap'; },
    finishLine: finishLine
});

function start() {
    state.map = L.map('map', { zoomControl: true }).setView([45, 10], 2);
    state.map.on('click', onMapClick);
    state.map.on('moveend', function () { places().show(); });
    state.map.on('mousemove', function (e) {
        send('mapMouseMove', { Lat: e.latlng.lat, Lng: e.latlng.lng });
    });
    document.getElementById('toolPlacemark').addEventListener('click', window.placeMarker);
    document.getElementById('toolLine').addEventListener('click', window.startLine);
    document.getElementById('toolFinish').addEventListener('click', finishLine);
    document.getElementById('toolReload').addEventListener('click', function () {
        send('ReloadGoogleMapPage', {});
    });
    labelTools();
    send('onInitGMap', {});
}

if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start);
} else {
    start();
}
})();
