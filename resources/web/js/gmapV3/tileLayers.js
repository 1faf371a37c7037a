// The layers of map tiles of the program's map pages: the online tiles and the local tile sets,
// as the program lists them ({layers: [...], chosen: id}), each drawn from the program's own tile
// scheme. A chooser on the map offers them when there is more than one; the one the user picks
// is reported as the page's map type ("NormalMap" for the online tiles, else the set's id), so
// that the program keeps it. Beyond the zoom levels a set has, the nearest one it has is scaled;
// where the set has no tiles (outside its bounds, too far out, or none came for the view) the map
// says "no tiles here" instead of showing a plain ground. Names and credits are shown as text.
//
// Over the chosen layer the program may offer overlays ({overlays: [...]}): the relief and the
// slope classes of the heights and the heatmap of the trips, drawn by the program too. The
// chooser lists them with a box to show each and a slider of its opacity (the heatmap with the
// sport and the days of the trips it counts); the slope shows its legend. What the user sets is
// reported as a text of the map's choice (onOverlays), and the count of the heatmap at the
// pointer is asked for (onHeatPoint) while it shows. Where the map colours its tracks by what
// was measured ({colourings: [word...], colouring: word}), the chooser offers the measures too;
// the one chosen goes with the overlays' text and to onColouring.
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

var OVERLAY_NAMES = {
    relief: ['relief', 'Relief'],
    slope: ['slope', 'Slope classes'],
    heat: ['heatmap', 'Heatmap of my trips']
};
// The measures a map's tracks may be coloured by, by their words.
var COLOURING_NAMES = {
    none: ['colourNone', 'Plain colour'],
    speed: ['colourSpeed', 'Speed'],
    height: ['colourHeight', 'Height'],
    slope: ['colourSlope', 'Slope'],
    heartRate: ['colourHeartRate', 'Heart rate'],
    heartRateZone: ['colourHeartRateZone', 'Heart-rate zone'],
    power: ['colourPower', 'Power'],
    powerZone: ['colourPowerZone', 'Power zone'],
    cadence: ['colourCadence', 'Cadence']
};

function colouringName(word) {
    var name = COLOURING_NAMES[word];
    return name ? label(name[0], name[1]) : '';
}

// Drawn over the base layer in this order: the relief, the slope over it, the heat on top.
var OVERLAY_ORDER = ['relief', 'slope', 'heat'];

function overlayName(kind) {
    var name = OVERLAY_NAMES[kind];
    return label(name[0], name[1]);
}

function percent(value, fallback) {
    var n = Number(value);
    return isFinite(n) ? Math.max(10, Math.min(100, Math.round(n))) : fallback;
}

function isDay(text) {
    return typeof text === 'string' && /^\d{4}-\d{2}-\d{2}$/.test(text);
}

function makeOverlay(record, order) {
    var low = isZoom(record.minZoom) ? Math.floor(record.minZoom) : 0;
    var high = isZoom(record.maxZoom) ? Math.max(low, Math.floor(record.maxZoom)) : 19;
    var options = {
        minZoom: low,
        minNativeZoom: low,
        maxNativeZoom: high,
        maxZoom: Math.max(DEEPEST, high),
        opacity: percent(record.opacity, 50) / 100,
        zIndex: 10 + order,
        className: 'gvo-overlay gvo-overlay-' + record.kind
    };
    var b = record.bounds;
    if (Array.isArray(b) && b.length === 4 && b.every(function (v) { return isFinite(v); })) {
        options.bounds = L.latLngBounds([Number(b[0]), Number(b[1])], [Number(b[2]), Number(b[3])]);
    }
    var layer = L.tileLayer(String(record.url), options);
    layer.gvoOverlay = record;
    return layer;
}

// The chooser of Leaflet with each overlay's slider of opacity (and the heatmap's trips) under
// its box.
var Chooser = L.Control.Layers.extend({
    onAdd: function (map) {
        var container = L.Control.Layers.prototype.onAdd.call(this, map);
        if (this.gvoOwner) this.gvoOwner.addColouring(container);
        return container;
    },
    _addItem: function (obj) {
        var item = L.Control.Layers.prototype._addItem.call(this, obj);
        var owner = this.gvoOwner;
        if (obj.overlay && obj.layer.gvoOverlay && owner) {
            var extras = owner.overlayControls(obj.layer);
            item.parentNode.insertBefore(extras, item.nextSibling);
        }
        return item;
    }
});

// The tiles as one shows them on the map; remove() takes them away again.
function Layers(map, value, handlers) {
    handlers = handlers || {};
    this.map = map;
    this.onChoose = handlers.choose;
    this.onOverlays = handlers.overlays;
    this.onHeatPoint = handlers.heatPoint;
    this.onColouring = handlers.colouring;
    this.colourings = value && Array.isArray(value.colourings)
        ? value.colourings.filter(function (w) { return !!COLOURING_NAMES[w]; }) : [];
    this.colouring = value && this.colourings.indexOf(value.colouring) >= 0 ? value.colouring : 'none';
    this.layers = [];
    this.overlays = [];
    this.current = null;
    this.control = null;
    this.legend = null;
    this.heatBox = null;
    var records = value && Array.isArray(value.layers) ? value.layers : [];
    var self = this;
    var overlayRecords = value && Array.isArray(value.overlays) ? value.overlays : [];
    OVERLAY_ORDER.forEach(function (kind, order) {
        overlayRecords.forEach(function (record) {
            if (!record || record.kind !== kind || typeof record.url !== 'string' ||
                !/^gtstile:\/\//.test(record.url)) {
                return;
            }
            var layer = makeOverlay(record, order);
            layer.on('tileload', function (e) { e.tile.setAttribute('data-gvo-drawn', '1'); });
            self.overlays.push(layer);
        });
    });
    records.forEach(function (record) {
        if (!record || typeof record.url !== 'string' || !/^gtstile:\/\//.test(record.url)) return;
        var layer = makeLayer(record);
        layer.on('tileload', function (e) { e.tile.setAttribute('data-gvo-drawn', '1'); });
        layer.on('load', function () { self.showNotice(); });
        self.layers.push(layer);
    });
    if (this.layers.length === 0 && this.overlays.length === 0 && this.colourings.length < 2) return;
    // The map's zoom follows the layer shown, but it may always go out to the whole world.
    map.options.minZoom = 0;
    var chosen = this.layers.filter(function (l) { return l.gvoRecord.id === value.chosen; })[0];
    if (this.layers.length > 0) this.show(chosen || this.layers[0]);
    this.overlays.forEach(function (layer) {
        if (layer.gvoOverlay.shown === true) layer.addTo(map);
    });
    if (this.layers.length > 1 || this.overlays.length > 0 || this.colourings.length > 1) {
        var base = {};
        if (this.layers.length > 1) {
            this.layers.forEach(function (layer, i) {
                // The chooser writes its names as markup: the names go in as text.
                var name = text(layer.gvoRecord.name) || String(i + 1);
                while (base[name]) name += ' ';
                base[name] = layer;
            });
        }
        var over = {};
        this.overlays.forEach(function (layer) {
            over[text(overlayName(layer.gvoOverlay.kind))] = layer;
        });
        this.control = new Chooser(base, over, { position: 'topright' });
        this.control.gvoOwner = this;
        this.control.addTo(map);
    }
    this.onOverlayChange = function (e) {
        if (self.overlays.indexOf(e.layer) < 0) return;
        self.showLegend();
        self.report();
    };
    map.on('overlayadd overlayremove', this.onOverlayChange);
    this.onHeatMove = function (e) { self.heatPointer(e.containerPoint); };
    map.on('mousemove', this.onHeatMove);
    this.showLegend();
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

// The slider of an overlay's opacity, and the heatmap's choice of trips.
Layers.prototype.overlayControls = function (layer) {
    var self = this;
    var record = layer.gvoOverlay;
    var box = document.createElement('div');
    box.className = 'gvo-overlay-controls';
    box.setAttribute('data-kind', record.kind);
    box.style.cssText = 'margin:0 0 6px 20px;font-size:11px;';
    var slider = document.createElement('input');
    slider.type = 'range';
    slider.min = '10';
    slider.max = '100';
    slider.step = '5';
    slider.value = String(Math.round(layer.options.opacity * 100));
    slider.className = 'gvo-opacity';
    slider.title = label('opacity', 'Opacity');
    slider.setAttribute('aria-label', label('opacity', 'Opacity') + ': ' + overlayName(record.kind));
    slider.style.width = '110px';
    slider.addEventListener('input', function () { layer.setOpacity(Number(slider.value) / 100); });
    slider.addEventListener('change', function () {
        layer.setOpacity(Number(slider.value) / 100);
        self.report();
    });
    box.appendChild(slider);
    if (record.kind === 'heat') box.appendChild(this.heatControls(record));
    return box;
};

Layers.prototype.heatControls = function (record) {
    var self = this;
    var box = document.createElement('div');
    box.className = 'gvo-heat-trips';
    var sport = document.createElement('select');
    sport.className = 'gvo-heat-sport';
    sport.setAttribute('aria-label', label('heatSport', 'Sport'));
    var all = document.createElement('option');
    all.value = '-1';
    all.textContent = label('heatAllTrips', 'All trips');
    sport.appendChild(all);
    (Array.isArray(record.sports) ? record.sports : []).forEach(function (pair) {
        if (!Array.isArray(pair) || !isFinite(pair[0])) return;
        var option = document.createElement('option');
        option.value = String(Math.floor(Number(pair[0])));
        option.textContent = String(pair[1]);
        sport.appendChild(option);
    });
    sport.value = String(isFinite(record.sport) ? record.sport : -1);
    box.appendChild(sport);
    var days = [['from', label('heatFrom', 'From')], ['to', label('heatTo', 'To')]];
    days.forEach(function (day) {
        var span = document.createElement('label');
        span.style.display = 'block';
        span.appendChild(document.createTextNode(day[1] + ' '));
        var input = document.createElement('input');
        input.type = 'date';
        input.className = 'gvo-heat-' + day[0];
        input.value = isDay(record[day[0]]) ? record[day[0]] : '';
        input.addEventListener('change', function () { self.report(); });
        span.appendChild(input);
        box.appendChild(span);
    });
    sport.addEventListener('change', function () { self.report(); });
    return box;
};

// The choice of the measure the tracks are coloured by, under the overlays.
Layers.prototype.addColouring = function (container) {
    if (this.colourings.length < 2) return;
    var self = this;
    var list = container.querySelector('.leaflet-control-layers-list') || container;
    var separator = document.createElement('div');
    separator.className = 'leaflet-control-layers-separator';
    list.appendChild(separator);
    var section = document.createElement('label');
    section.className = 'gvo-colouring';
    section.style.cssText = 'display:block;white-space:nowrap;';
    section.appendChild(document.createTextNode(label('colourTracksBy', 'Colour tracks by') + ' '));
    var select = document.createElement('select');
    select.className = 'gvo-colouring-choice';
    this.colourings.forEach(function (word) {
        var option = document.createElement('option');
        option.value = word;
        option.textContent = colouringName(word);
        select.appendChild(option);
    });
    select.value = this.colouring;
    select.addEventListener('change', function () {
        self.colouring = select.value;
        if (self.onColouring) self.onColouring(self.colouring);
        self.report();
    });
    section.appendChild(select);
    list.appendChild(section);
    L.DomEvent.disableClickPropagation(section);
};

// What the user set of the overlays, as the program keeps it.
Layers.prototype.choiceText = function () {
    var map = this.map;
    var parts = [];
    var heat = null;
    this.overlays.forEach(function (layer) {
        var kind = layer.gvoOverlay.kind;
        parts.push(kind + '=' + (map.hasLayer(layer) ? '1' : '0') + ',' +
                   Math.round(layer.options.opacity * 100));
        if (kind === 'heat') heat = layer.gvoOverlay;
    });
    if (heat) {
        var box = this.control ? this.control.getContainer() : null;
        var sport = box && box.querySelector('.gvo-heat-sport');
        var from = box && box.querySelector('.gvo-heat-from');
        var to = box && box.querySelector('.gvo-heat-to');
        parts.push('sport=' + (sport ? sport.value : String(heat.sport)));
        parts.push('from=' + (from && isDay(from.value) ? from.value : ''));
        parts.push('to=' + (to && isDay(to.value) ? to.value : ''));
    }
    if (this.colourings.length > 1) parts.push('colour=' + this.colouring);
    return parts.join(';');
};

Layers.prototype.report = function () {
    if (this.onOverlays && (this.overlays.length > 0 || this.colourings.length > 1))
        this.onOverlays(this.choiceText());
};

Layers.prototype.overlay = function (kind) {
    return this.overlays.filter(function (l) { return l.gvoOverlay.kind === kind; })[0] || null;
};

// The classes of the slope with their colours, while the slope shows.
Layers.prototype.showLegend = function () {
    var slope = this.overlay('slope');
    var shown = !!slope && this.map.hasLayer(slope);
    if (!shown) {
        if (this.legend) this.legend.remove();
        this.legend = null;
        return;
    }
    if (this.legend) return;
    var entries = Array.isArray(slope.gvoOverlay.legend) ? slope.gvoOverlay.legend : [];
    var legend = L.control({ position: 'bottomright' });
    legend.onAdd = function () {
        var box = document.createElement('div');
        box.className = 'gvo-slope-legend';
        box.style.cssText = 'background:rgba(255,255,255,0.9);padding:4px 8px;border-radius:4px;' +
            'font:11px sans-serif;color:#222;';
        var title = document.createElement('div');
        title.style.fontWeight = 'bold';
        title.textContent = label('slope', 'Slope classes');
        box.appendChild(title);
        entries.forEach(function (entry, i) {
            if (!Array.isArray(entry) || !/^#[0-9a-fA-F]{6}$/.test(entry[0])) return;
            var row = document.createElement('div');
            row.className = 'gvo-slope-class';
            var swatch = document.createElement('span');
            swatch.style.cssText = 'display:inline-block;width:14px;height:10px;margin-right:4px;' +
                'vertical-align:middle;border:1px solid #888;background:' + entry[0];
            row.appendChild(swatch);
            var from = Number(entry[1]);
            var next = entries[i + 1] ? Number(entries[i + 1][1]) : null;
            var words = from <= 0 ? label('slopeUnder', 'under %d\u00b0').replace('%d', next)
                : next === null ? label('slopeOver', '%d\u00b0 and over').replace('%d', from)
                : from + '\u2013' + next + '\u00b0';
            row.appendChild(document.createTextNode(words));
            box.appendChild(row);
        });
        return box;
    };
    legend.addTo(this.map);
    this.legend = legend;
};

// The heatmap's count at the pointer: asked of the program once a frame at most.
// The pointer's place is the middle of the screen pixel under it: a pointer lies on the corners
// of the map's pixels, and the count is that of the pixel it shows.
Layers.prototype.heatPointer = function (point) {
    var heat = this.overlay('heat');
    if (!heat || !this.map.hasLayer(heat) || !this.onHeatPoint) return;
    this.heatAt = this.map.containerPointToLatLng(point.add([0.5, 0.5])).wrap();
    if (this.heatFrame) return;
    var self = this;
    this.heatFrame = window.requestAnimationFrame(function () {
        self.heatFrame = 0;
        self.onHeatPoint(self.heatAt.lat, self.heatAt.lng, self.map.getZoom());
    });
};

// Shows the count the program gave for the pointer's place.
Layers.prototype.showHeatCount = function (count) {
    var heat = this.overlay('heat');
    if (!heat || !this.map.hasLayer(heat)) {
        if (this.heatBox) this.heatBox.remove();
        this.heatBox = null;
        return;
    }
    if (!this.heatBox) {
        var control = L.control({ position: 'bottomleft' });
        control.onAdd = function () {
            var box = document.createElement('div');
            box.className = 'gvo-heat-count';
            box.style.cssText = 'background:rgba(255,255,255,0.9);padding:2px 6px;' +
                'border-radius:4px;font:12px sans-serif;color:#222;';
            return box;
        };
        control.addTo(this.map);
        this.heatBox = control;
    }
    var n = Math.max(0, Math.floor(Number(count) || 0));
    this.heatBox.getContainer().textContent = label('heatCount', 'Points here: %d').replace('%d', n);
};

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
    if (this.onOverlayChange) map.off('overlayadd overlayremove', this.onOverlayChange);
    if (this.onHeatMove) map.off('mousemove', this.onHeatMove);
    if (this.legend) this.legend.remove();
    if (this.heatBox) this.heatBox.remove();
    if (this.heatFrame) window.cancelAnimationFrame(this.heatFrame);
    this.layers.forEach(function (layer) { if (map.hasLayer(layer)) map.removeLayer(layer); });
    this.overlays.forEach(function (layer) { if (map.hasLayer(layer)) map.removeLayer(layer); });
    this.overlays = [];
    this.layers = [];
    this.current = null;
    var notice = map.getContainer().querySelector('.gvo-no-tiles');
    if (notice) notice.parentNode.removeChild(notice);
};

// --- Lines in the colours of what was measured ------------------------------------------------
// The program gives a line's runs of one colour ({palette, runs: [start, colour, ...]}: run k
// from its start point to the next run's start). Every colour of the line is drawn as one path
// of many pieces, so that a long track costs a few paths, not one a point.

function isColour(text) {
    return typeof text === 'string' && /^#[0-9A-Fa-f]{6}$/.test(text);
}

// The runs over the line's points as a group of paths (drawn with the options' weight and
// renderer, not taking the pointer); null for a record that does not read.
function colourRuns(points, record, options) {
    if (!record || !Array.isArray(record.palette) || !Array.isArray(record.runs)) return null;
    var runs = record.runs;
    var pieces = {};
    for (var k = 0; k + 1 < runs.length; k += 2) {
        var start = Number(runs[k]);
        var end = k + 2 < runs.length ? Number(runs[k + 2]) : points.length - 1;
        var colour = record.palette[Number(runs[k + 1])];
        if (!isColour(colour) || !(start >= 0) || !(end > start) || end >= points.length) continue;
        (pieces[colour] = pieces[colour] || []).push(points.slice(start, end + 1));
    }
    var group = L.layerGroup();
    Object.keys(pieces).forEach(function (colour) {
        var style = { color: colour, weight: options.weight || 3, opacity: 1, interactive: false,
            className: 'gvo-colour-run' };
        if (options.renderer) style.renderer = options.renderer;
        group.addLayer(L.polyline(pieces[colour], style));
    });
    return group;
}

// The legend of a line's scale: the zones in their colours, or the steps from the 2nd to the
// 98th percentile, and the grey of pauses and of points without the value. A control to add.
function colourLegend(record) {
    var legend = L.control({ position: 'bottomleft' });
    legend.onAdd = function () {
        var box = document.createElement('div');
        box.className = 'gvo-colour-legend';
        box.style.cssText = 'background:rgba(255,255,255,0.9);padding:4px 8px;border-radius:4px;' +
            'font:11px sans-serif;color:#222;';
        function add(parent, tag, className, text) {
            var e = document.createElement(tag);
            if (className) e.className = className;
            if (text !== undefined) e.textContent = text;
            parent.appendChild(e);
            return e;
        }
        add(box, 'div', 'gvo-colour-title', colouringName(record.colouring)).style.fontWeight = 'bold';
        function swatch(colour, text, className) {
            var row = add(box, 'div', className);
            add(row, 'span', '').style.cssText = 'display:inline-block;width:14px;height:10px;' +
                'margin-right:4px;vertical-align:middle;background:' + colour;
            row.appendChild(document.createTextNode(text));
        }
        var colours = record.palette.slice(1).filter(isColour);
        if (record.zones) {
            colours.forEach(function (colour, zone) {
                swatch(colour, label('zoneN', 'Zone %d').replace('%d', zone + 1), 'gvo-colour-zone');
            });
        } else {
            var unit = typeof record.unit === 'string' && record.unit ? ' ' + record.unit : '';
            var number = function (v) {
                return typeof v === 'number' ? String(Math.round(v * 10) / 10) + unit : '';
            };
            var bar = add(box, 'div', 'gvo-colour-bar');
            bar.style.cssText = 'display:flex;align-items:center;';
            add(bar, 'span', 'gvo-colour-low', number(record.low));
            add(bar, 'span', '').style.cssText = 'display:inline-block;width:96px;height:10px;' +
                'margin:0 4px;background:linear-gradient(to right,' + colours.join(',') + ')';
            add(bar, 'span', 'gvo-colour-high', number(record.high));
        }
        if (isColour(record.palette[0]))
            swatch(record.palette[0], label('colourNoValue', 'pause or no value'), 'gvo-colour-none');
        return box;
    };
    return legend;
}

// The measure a page's lines are coloured by, and the legend of its scale. The page's hooks:
// map() its map, lines() its lines by id, ask(word, ids) asks the program for the lines' colours
// (its answer goes to take(text)), take(line, record) and drop(line) put a line's colours on and
// off, recordOf(line) the record a line took; colourable(line) whether the measure applies to a
// line, preferred() the line whose scale the legend shows first (both may be left out).
function LineColouring(hooks) {
    this.hooks = hooks;
    this.word = 'none';
    this.legend = null;
}

// Colours every line by the measure anew ('none': each in its own colour).
LineColouring.prototype.choose = function (word) {
    var hooks = this.hooks, lines = hooks.lines();
    this.word = typeof word === 'string' && COLOURING_NAMES[word] ? word : 'none';
    Object.keys(lines).forEach(function (id) { hooks.drop(lines[id]); });
    this.showLegend();
    this.ask(Object.keys(lines));
};

// Asks for the colours of the lines of the ids, while a measure is chosen.
LineColouring.prototype.ask = function (ids) {
    if (this.word === 'none') return;
    var hooks = this.hooks, lines = hooks.lines();
    ids = ids.filter(function (id) {
        return /^\d+$/.test(String(id)) && !!lines[id] &&
            (!hooks.colourable || hooks.colourable(lines[id]));
    });
    if (ids.length > 0) hooks.ask(this.word, ids.join(','));
};

// The legend of the preferred line's scale, else of the first coloured line's.
LineColouring.prototype.showLegend = function () {
    if (this.legend) this.legend.remove();
    this.legend = null;
    var hooks = this.hooks, map = hooks.map();
    if (this.word === 'none' || !map) return;
    var preferred = hooks.preferred ? hooks.preferred() : null;
    var record = preferred ? hooks.recordOf(preferred) : null;
    var lines = hooks.lines();
    if (!record) {
        Object.keys(lines).some(function (id) {
            record = hooks.recordOf(lines[id]);
            return !!record;
        });
    }
    if (record) this.legend = colourLegend(record).addTo(map);
};

// The program's answer ({colouring, lines: [record...]} as text): the lines in their colours;
// an answer for a measure no longer chosen is left alone.
LineColouring.prototype.take = function (text) {
    var value;
    try {
        value = JSON.parse(String(text));
    } catch (e) {
        return;
    }
    if (!value || value.colouring !== this.word || !Array.isArray(value.lines)) return;
    var hooks = this.hooks, lines = hooks.lines();
    value.lines.forEach(function (record) {
        var line = record && lines[String(record.id)];
        if (line) hooks.take(line, record);
    });
    this.showLegend();
    document.documentElement.setAttribute('data-gvo-coloured', this.word);
};

window.gvoTileLayers = Object.freeze({
    // Shows the layers of the program's list on the map. The handlers hear what the user does:
    // choose(type) the choice of layer, overlays(text) what the user set of the overlays,
    // heatPoint(lat, lon, zoom) where the pointer is over the heatmap (answered by
    // showHeatCount of the layers), colouring(word) the measure the tracks are to be coloured by.
    show: function (map, value, handlers) {
        return new Layers(map, value, handlers);
    },
    // The name of a measure the tracks may be coloured by, as the chooser shows it.
    colouringName: colouringName,
    colourRuns: colourRuns,
    lineColouring: function (hooks) { return new LineColouring(hooks); }
});
})();
