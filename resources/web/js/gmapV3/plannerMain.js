// The planner's map page: the active plan's placemarks and routes on a Leaflet map. The program
// sends the plan with the app* functions below (records as text, read with the map script's
// record reader, never run); the page reports what the user does with jsCmd.Call command texts
// "cmd:<name>:<JSON argument>". Texts of the plan reach the page only as text (textContent).
//
// Routes along roads: in the route tool each click adds a waypoint, and the page asks the
// program for the road path of the leg to it ("routeAlongRoads", answered by appRouteLegs); a
// leg the program cannot route is drawn straight and dashed, with the reason. Dragging a
// waypoint asks anew for its two legs. Finish hands the route over as "userAddRoute", or
// "userUpdateRoute" for a route that was there, with the road path ("PntAry"), the waypoints
// ("WayPointAry") and the legs that follow no road ("FailedLegs"); the waypoints of a route along
// roads on the map drag the same way, and its legs without a road stay dashed with their reason.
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
    tool: null,        // 'placemark', 'line', 'route' or null
    drawing: null,     // the points of the line being drawn
    drawn: null,       // its polyline
    editing: null,     // the id of the route line being reshaped
    position: null,
    // The layers of map tiles (tileLayers.js) and the program's list of them.
    tiles: null,
    tileList: null
};

// The routing of routes along roads: the choice on the map, the number of the last question
// asked, and the route being laid or reshaped (see newSession).
var routing = {
    profile: 'foot',
    quickest: false,
    seq: 0,
    session: null
};
var ROUTE_PROFILES = ['foot', 'hiking', 'bicycle', 'motorcar'];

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

// The legs of a route that follow no road, by leg: {reason, end, message}; from the program's
// list as text.
function failedLegsOf(text) {
    var list, out = {};
    try {
        list = JSON.parse(String(text));
    } catch (e) {
        return out;
    }
    if (!Array.isArray(list)) return out;
    list.forEach(function (f) {
        if (f && isFinite(f.Leg)) {
            out[Number(f.Leg)] = { reason: String(f.Reason || ''), end: Number(f.Waypoint),
                message: String(f.Message || '') };
        }
    });
    return out;
}

// The road path cut into one piece for each leg between the waypoints, at the path's points
// nearest to them (a leg without a road runs straight from its waypoint to the next, both on the
// path).
function legPieces(waypoints, path) {
    var cuts = [0];
    for (var k = 1; k < waypoints.length - 1; ++k) {
        var best = cuts[k - 1], bestDistance = Infinity;
        for (var j = cuts[k - 1]; j < path.length; ++j) {
            var d = path[j].distanceTo(waypoints[k]);
            if (d < bestDistance) { best = j; bestDistance = d; }
        }
        cuts.push(best);
    }
    cuts.push(Math.max(path.length - 1, 0));
    var pieces = [];
    for (var i = 0; i + 1 < waypoints.length; ++i) pieces.push(path.slice(cuts[i], cuts[i + 1] + 1));
    return pieces;
}

// A leg without a road: straight and dashed, its reason as its tooltip.
function failedLegLine(points, message, color) {
    var line = L.polyline(points, { color: color || '#800000', weight: 3, dashArray: '10 8' });
    line.bindTooltip(message);
    return line;
}

// Shows or hides the route's road path with its dashed legs (hidden while it is reshaped).
function showRoutePath(group, visible) {
    group.shown.setStyle({ opacity: visible ? 1 : 0 });
    (group.failedLines || []).forEach(function (l) { l.setStyle({ opacity: visible ? 1 : 0 }); });
}

function drawRoute(text, description, alongRoad, alongText, failedText) {
    var r = record(text);
    if (!r) return;
    var id = String(r.id);
    removeLine(id);
    var group = L.featureGroup();
    var color = r.color || '#800000';
    var weight = Number(r.width) || 3;
    var along = alongRoad === 'true' && alongText !== undefined ? record(alongText) : null;
    // A route along roads shows its road path; the points the user set are its handles.
    var own = L.polyline(pathOf(r), { color: color, weight: weight,
        opacity: along ? 0 : 1, interactive: !along });
    own.addTo(group);
    var shown = own;
    group.failedLegs = {};
    group.failedLines = [];
    if (along) {
        group.path = pathOf(along).map(function (p) { return L.latLng(p[0], p[1]); });
        group.failedLegs = failedLegsOf(failedText);
        var pieces = [group.path];
        if (Object.keys(group.failedLegs).length > 0) {
            var waypoints = pathOf(r).map(function (p) { return L.latLng(p[0], p[1]); });
            pieces = [];
            legPieces(waypoints, group.path).forEach(function (piece, i) {
                var failed = group.failedLegs[i];
                if (!failed) {
                    pieces.push(piece);
                    return;
                }
                var line = failedLegLine(piece, failed.message, color);
                line.addTo(group);
                group.failedLines.push(line);
            });
        }
        shown = L.polyline(pieces.length === 1 ? pieces[0] : pieces,
            { color: color, weight: weight });
        shown.addTo(group);
    }
    group.planId = Number(r.id);
    group.planName = r.name;
    group.alongRoad = !!along;
    group.own = own;
    group.shown = shown;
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
    var path = shown.getElement && shown.getElement();
    if (path) {
        path.setAttribute('data-id', id);
        path.classList.add('plan-route');
    }
    group.failedLines.forEach(function (line) {
        line.getElement().setAttribute('data-id', id);
        line.getElement().classList.add('route-leg-failed');
    });
    if (along) {
        group.handles = pathOf(r).map(function (p, k) {
            return waypointHandle(L.latLng(p[0], p[1]), function () { return sessionOf(group); }, k)
                .addTo(state.map);
        });
    }
    state.lines[id] = group;
}

function removeLine(id) {
    var l = state.lines[String(id)];
    if (l) {
        l.remove();
        (l.handles || []).forEach(function (h) { h.remove(); });
        delete state.lines[String(id)];
    }
}

function pointsOf(latlngs) {
    return latlngs.map(function (p) { return { Lat: p.lat, Lng: p.lng }; });
}

// --- Tools --------------------------------------------------------------------------------------

function setTool(tool) {
    state.tool = tool;
    document.body.classList.toggle('drawing', tool === 'line' || tool === 'route');
    if (tool !== 'line' && state.drawn) {
        state.drawn.remove();
        state.drawn = null;
        state.drawing = null;
    }
    // A route being laid is given up with its tool, unless it is on its way to the program.
    var session = routing.session;
    if (tool !== 'route' && session && session.id == null && !session.committing) {
        endSession(session);
    }
}

function finishLine() {
    if (state.tool === 'route') {
        finishRoute();
        return;
    }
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
    } else if (state.tool === 'route') {
        addWaypoint(routing.session, e.latlng);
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
    document.getElementById('toolRoute').textContent = label('addRoute', 'Route along roads');
    var names = [label('walking', 'Walking'), label('hiking', 'Hiking'),
        label('cycling', 'Cycling'), label('driving', 'Driving')];
    var profiles = document.getElementById('routeProfile');
    names.forEach(function (name, i) { profiles.options[i].textContent = name; });
    var modes = document.getElementById('routeMode');
    modes.options[0].textContent = label('shortest', 'Shortest');
    modes.options[1].textContent = label('quickest', 'Quickest');
    document.getElementById('toolFinish').textContent = label('finishLine', 'Finish');
    document.getElementById('toolReload').textContent = label('reload', 'Reload the map');
}

// --- Routes along roads ---------------------------------------------------------------------------

// A route being laid (id null) or reshaped: its waypoints, and for each pair of them a leg with
// the path shown ({path: [[lat, lon], ...], ok, message, km, minutes}) and the number of the
// question whose answer it waits for (want, 0 for none).
function newSession(id, waypoints, legs) {
    var session = { id: id, waypoints: waypoints, legs: legs, asked: {}, committing: false,
        layer: L.featureGroup().addTo(state.map), handles: [] };
    routing.session = session;
    return session;
}

function endSession(session) {
    session.layer.remove();
    if (session.id == null) {
        session.handles.forEach(function (h) { h.remove(); });
    } else {
        // The route on the map keeps its handles; a reshaped one is drawn anew by the program.
        var group = state.lines[String(session.id)];
        if (group) showRoutePath(group, true);
    }
    if (routing.session === session) routing.session = null;
    showRouteMessage([]);
}

function latLngOf(p) { return [p.lat, p.lng]; }

// A waypoint's handle: it drags, asking for its two legs anew as it goes and once let go.
function waypointHandle(at, sessionFor, index) {
    var handle = L.marker(at, { draggable: true, keyboard: false,
        icon: L.divIcon({ className: 'route-waypoint', iconSize: [12, 12] }) });
    handle.waypointIndex = index;
    handle.on('drag', function () {
        var session = sessionFor();
        if (!session) return;
        session.waypoints[handle.waypointIndex] = handle.getLatLng();
        askAround(session, handle.waypointIndex);
    });
    handle.on('dragend', function () {
        var session = sessionFor();
        if (!session) return;
        session.waypoints[handle.waypointIndex] = handle.getLatLng();
        askAround(session, handle.waypointIndex);
        // A route that is on the map takes the new path as soon as its legs are in.
        if (session.id != null && state.tool !== 'route') {
            session.committing = true;
            commitWhenDone(session);
        }
    });
    return handle;
}

// The reshaping session of a route along roads on the map: its waypoints, and its road path cut
// into legs at the path's points nearest to them; a leg without a road keeps its reason.
function sessionOf(group) {
    if (routing.session && routing.session.id === group.planId) return routing.session;
    if (routing.session && routing.session.id == null) return null;
    if (routing.session) endSession(routing.session);
    var waypoints = group.handles.map(function (h) { return h.getLatLng(); });
    var legs = legPieces(waypoints, group.path).map(function (piece, i) {
        var failed = group.failedLegs[i];
        return { path: piece.map(latLngOf), ok: !failed, message: failed ? failed.message : '',
            reason: failed ? failed.reason : '', end: failed ? failed.end : -1,
            km: 0, minutes: 0, want: 0 };
    });
    var session = newSession(group.planId, waypoints, legs);
    session.handles = group.handles;
    showRoutePath(group, false);
    drawSession(session);
    return session;
}

function addWaypoint(session, at) {
    if (!session) return;
    var index = session.waypoints.length;
    session.waypoints.push(at);
    session.handles.push(waypointHandle(at, function () { return session; }, index).addTo(state.map));
    if (index > 0) {
        session.legs.push({ path: [], ok: true, message: '', reason: '', end: -1, km: 0,
            minutes: 0, want: 0 });
        ask(session, 'leg:' + (index - 1), index - 1, 1);
    }
    drawSession(session);
}

// Asks for the legs on either side of the waypoint.
function askAround(session, index) {
    var first = Math.max(index - 1, 0);
    var last = Math.min(index, session.legs.length - 1);
    if (last >= first) ask(session, 'waypoint:' + index, first, last - first + 1);
    drawSession(session);
}

// Asks the program for count legs from the leg first on; each waits for this answer.
function ask(session, key, first, count) {
    var seq = ++routing.seq;
    var legs = [];
    for (var i = first; i < first + count; ++i) {
        session.legs[i].want = seq;
        legs.push([session.waypoints[i], session.waypoints[i + 1]].map(function (p) {
            return { Lat: p.lat, Lng: p.lng };
        }));
    }
    session.asked[seq] = { first: first, count: count };
    send('routeAlongRoads', { Key: key, Seq: seq, Profile: routing.profile,
        Quickest: routing.quickest, Legs: legs });
}

function pending(session) {
    return session.legs.some(function (leg) { return leg.want !== 0; });
}

// The session's legs: road paths solid, legs without a road straight and dashed with their
// reason, legs waiting for an answer straight and dotted.
function drawSession(session) {
    session.layer.clearLayers();
    var messages = [];
    session.legs.forEach(function (leg, i) {
        var ends = [latLngOf(session.waypoints[i]), latLngOf(session.waypoints[i + 1])];
        var line;
        if (leg.want !== 0 || leg.path.length < 2) {
            line = L.polyline(ends, { color: '#800000', weight: 2, dashArray: '2 6' });
            line.addTo(session.layer);
            addClass(line, 'route-leg-waiting');
        } else if (leg.ok) {
            line = L.polyline(leg.path, { color: '#800000', weight: 5 });
            line.addTo(session.layer);
            addClass(line, 'route-leg');
        } else {
            line = failedLegLine(leg.path, leg.message);
            line.addTo(session.layer);
            addClass(line, 'route-leg-failed');
            messages.push(leg.message);
        }
    });
    showRouteMessage(messages);
}

function addClass(layer, name) {
    var element = layer.getElement && layer.getElement();
    if (element) element.classList.add(name);
}

function showRouteMessage(messages) {
    var box = document.getElementById('routeMessage');
    box.textContent = '';
    messages.forEach(function (m) {
        var line = document.createElement('div');
        line.textContent = String(m);
        box.appendChild(line);
    });
    box.hidden = messages.length === 0;
}

function finishRoute() {
    var session = routing.session;
    if (session && session.waypoints.length >= 2) session.committing = true;
    setTool(null);
    if (!session) return;
    if (!session.committing) {
        endSession(session);
        return;
    }
    commitWhenDone(session);
}

// Hands the route over once no leg waits for its answer.
function commitWhenDone(session) {
    if (!session.committing || pending(session)) return;
    var path = [];
    var km = 0, minutes = 0;
    var failed = [];
    session.legs.forEach(function (leg, i) {
        leg.path.forEach(function (p, j) {
            var last = path[path.length - 1];
            if (j === 0 && last && last.Lat === p[0] && last.Lng === p[1]) return;
            path.push({ Lat: p[0], Lng: p[1] });
        });
        if (leg.ok) {
            km += leg.km;
            minutes += leg.minutes;
        } else {
            failed.push({ Leg: i, Reason: leg.reason, Waypoint: leg.end });
        }
    });
    var waypoints = session.waypoints.map(function (p) { return { Lat: p.lat, Lng: p.lng }; });
    var route = { PntAry: path, WayPointAry: waypoints, Profile: routing.profile, Km: km,
        Minutes: minutes, FailedLegs: failed };
    var id = session.id;
    // The program draws the route it keeps; a route that stays (a reshaped one) is drawn anew.
    if (id == null) {
        endSession(session);
        send('userAddRoute', route);
    } else {
        route.Id = id;
        endSession(session);
        send('userUpdateRoute', route);
    }
}

window.appRouteLegs = function (text) {
    var answer;
    try {
        answer = JSON.parse(String(text));
    } catch (e) {
        return;
    }
    var session = routing.session;
    if (!session || !answer || !Array.isArray(answer.Legs)) return;
    var asked = session.asked[answer.Seq];
    if (!asked) return;
    delete session.asked[answer.Seq];
    answer.Legs.forEach(function (got, j) {
        var i = asked.first + j;
        var leg = session.legs[i];
        if (!leg || leg.want !== answer.Seq || j >= asked.count) return;
        leg.want = 0;
        leg.ok = got.Ok === true;
        leg.km = Number(got.Km) || 0;
        leg.minutes = Number(got.Minutes) || 0;
        leg.message = String(got.Message || '');
        leg.reason = String(got.Reason || '');
        leg.end = got.Waypoint === undefined ? -1 : Number(got.Waypoint);
        var path = Array.isArray(got.Path) ? got.Path.filter(function (p) {
            return Array.isArray(p) && isPosition(p[0], p[1]);
        }) : [];
        leg.path = leg.ok && path.length >= 2 ? path :
            [latLngOf(session.waypoints[i]), latLngOf(session.waypoints[i + 1])];
        if (leg.ok && path.length < 2) {
            leg.ok = false;
            leg.reason = 'no-way';
        }
    });
    drawSession(session);
    commitWhenDone(session);
};

// The routing choice the program keeps: the profile and shortest or quickest.
window.appSetRouting = function (profile, quickest) {
    if (ROUTE_PROFILES.indexOf(String(profile)) >= 0) routing.profile = String(profile);
    routing.quickest = String(quickest) === 'true';
    document.getElementById('routeProfile').value = routing.profile;
    document.getElementById('routeMode').value = routing.quickest ? 'quickest' : 'shortest';
};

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
    if (l.alongRoad) {
        // Reshaped along roads: clicks add waypoints at its end, Finish hands it over.
        setTool('route');
        sessionOf(l);
        return;
    }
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
    finishLine: finishLine,
    // The route being laid or reshaped along roads, or null.
    routeSession: function () { return routing.session; },
    routing: function () { return { profile: routing.profile, quickest: routing.quickest }; }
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
    document.getElementById('toolRoute').addEventListener('click', function () {
        setTool('route');
        if (routing.session) endSession(routing.session);
        newSession(null, [], []);
    });
    document.getElementById('routeProfile').addEventListener('change', function (e) {
        routing.profile = e.target.value;
    });
    document.getElementById('routeMode').addEventListener('change', function (e) {
        routing.quickest = e.target.value === 'quickest';
    });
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
