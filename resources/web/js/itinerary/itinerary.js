// The itinerary page: the schedule of a route as a grid, one row a section. The program sends
// the itinerary with appAddItineraryContents (JSON text) and selects a stop's row with
// appSelectNode; the page asks for the itinerary once loaded and reports the user's edits and
// row selections with jsCmd.Call command texts "cmd:<name>:<JSON argument>". Texts of the plan
// reach the page only as text (textContent, field values). The page is written in UTF-16, which
// scripts without a byte-order mark would be read in: this file and the grid's files carry the
// UTF-8 one.
(function () {
'use strict';

var defaults = {
    route: 'Route:', startDate: 'Start date:', startTime: 'Start time:', from: 'From', to: 'To',
    depart: 'Depart', arrive: 'Arrive', distance: 'Distance', elevation: 'Elevation',
    travel: 'Travel Time', speed: 'Average Speed', rest: 'Rest (min)',
    noRoute: 'Select a route to see its itinerary.', day: 'day', days: 'days'
};

var state = { itinerary: null, grid: null, head: null };

function text(key) {
    var table = window.gvoItineraryText || {};
    return typeof table[key] === 'string' ? table[key] : defaults[key];
}

function send(name, argument) {
    var json = JSON.stringify(argument || {});
    var data = document.getElementById('appData');
    if (data) data.textContent = json;
    if (window.jsCmd) window.jsCmd.Call('cmd:' + name + ':' + json);
}

// Minutes since midnight of the route's start day of a clock text: "h:mm", whose hours go on
// past 23 into the following days (as the program sends the times), or "h:mm +d" with the days
// after the start day (as the grid shows them; words after the number are the day's name);
// null for any other text.
function clockMinutes(value) {
    var match = /^\s*(\d{1,4})\s*:\s*(\d{1,2})\s*(?:\+\s*(\d{1,3})\D*)?$/.exec(String(value));
    if (!match || Number(match[2]) > 59) return null;
    return (Number(match[3]) || 0) * 1440 + Number(match[1]) * 60 + Number(match[2]);
}

function twoDigits(n) {
    return (n < 10 ? '0' : '') + n;
}

// "hh:mm" of minutes since midnight of the start day, hours not wrapped: the program's form.
function clockText(minutes) {
    return twoDigits(Math.floor(minutes / 60)) + ':' + twoDigits(minutes % 60);
}

// A time of the schedule as the grid shows it: the time of day, and after the start day the
// days since it ("05:14 +1 day"), never an hour of 24 or more.
function shownClock(value) {
    var minutes = clockMinutes(value);
    if (minutes === null) return String(value || '');
    var day = Math.floor(minutes / 1440);
    var shown = clockText(minutes % 1440);
    return day > 0 ? shown + ' +' + day + ' ' + text(day === 1 ? 'day' : 'days') : shown;
}

function duration(minutes) {
    var m = Math.max(0, Math.floor(Number(minutes) || 0));
    var rest = m % 60;
    return Math.floor(m / 60) + ':' + (rest < 10 ? '0' : '') + rest;
}

function rows() {
    return state.itinerary && Array.isArray(state.itinerary.planSectionAry)
        ? state.itinerary.planSectionAry : [];
}

function sendUpdate() {
    var it = state.itinerary;
    if (!it) return;
    send('userUpdateItinerary', {
        startDate: String(it.startDate || ''),
        startTime: String(it.startTime || ''),
        planSectionAry: rows().map(function (row) {
            var out = {
                startTime: String(row.startTime || ''),
                endTime: String(row.endTime || ''),
                totalTime: Number(row.totalTime) || 0,
                restTime: Number(row.restTime) || 0
            };
            if (typeof row.placemarkDesc === 'string') out.placemarkDesc = row.placemarkDesc;
            return out;
        })
    });
    // The schedule after the edit: later sections move with it.
    send('userInitItinerary', {});
}

function onEdit(index, column, value) {
    var row = rows()[index];
    if (!row) return false;
    if (column === 'startTime' || column === 'endTime') {
        var minutes = clockMinutes(value);
        if (minutes === null) return false;
        row[column] = clockText(minutes);
        var start = clockMinutes(row.startTime), end = clockMinutes(row.endTime);
        if (start !== null && end !== null) {
            // An end given as a time of day lies on the first day that does not end before
            // the start.
            if (end < start) end += Math.ceil((start - end) / 1440) * 1440;
            row.totalTime = end - start;
        }
    } else if (column === 'restTime') {
        if (!/^\s*\d{1,6}\s*$/.test(String(value))) return false;
        row.restTime = Number(value);
    } else {
        return false;
    }
    sendUpdate();
    return true;
}

function onDescription(index, value) {
    var row = rows()[index];
    if (!row || typeof row.placemarkDesc !== 'string') return false;
    row.placemarkDesc = String(value);
    sendUpdate();
    return true;
}

function headField(label, value, onChange) {
    var base = window.gvoGridBase;
    var wrap = base.el('label', null, label + ' ');
    var input = base.el('input', 'itn-head-field');
    input.type = 'text';
    input.value = value;
    base.on(input, 'change', function () { onChange(input); });
    wrap.appendChild(input);
    return wrap;
}

function showHead() {
    var base = window.gvoGridBase;
    var head = state.head;
    while (head.firstChild) head.removeChild(head.firstChild);
    var it = state.itinerary;
    if (!it) {
        head.appendChild(base.el('span', 'itn-none', text('noRoute')));
        return;
    }
    head.appendChild(base.el('span', 'itn-label', text('route') + ' '));
    head.appendChild(base.el('span', 'itn-route', it.planRouteName));
    var date = headField(text('startDate'), it.startDate || '', function (input) {
        if (!/^\s*\d{1,4}\s*\/\s*\d{1,2}\s*\/\s*\d{1,2}\s*$/.test(input.value)) {
            input.value = it.startDate;
            return;
        }
        it.startDate = input.value.replace(/\s+/g, '');
        sendUpdate();
    });
    date.firstElementChild.id = 'startDate';
    head.appendChild(date);
    var time = headField(text('startTime'), it.startTime || '', function (input) {
        if (clockMinutes(input.value) === null || clockMinutes(input.value) >= 1440) {
            input.value = it.startTime;
            return;
        }
        it.startTime = input.value.replace(/\s+/g, '');
        sendUpdate();
    });
    time.firstElementChild.id = 'startTime';
    head.appendChild(time);
}

function build() {
    var base = window.gvoGridBase;
    var container = document.getElementById('grid');
    if (!container || !window.gvoGrid) return;
    state.head = base.el('div', 'itn-head');
    container.appendChild(state.head);
    var columns = [
        { id: 'startName', header: text('from') },
        { id: 'endName', header: text('to') },
        { id: 'startTime', header: text('depart'), editor: 'text',
          render: function (row) { return shownClock(row.startTime); } },
        { id: 'endTime', header: text('arrive'), editor: 'text',
          render: function (row) { return shownClock(row.endTime); } },
        { id: 'distance', header: text('distance') },
        { id: 'elevation', header: text('elevation') },
        { id: 'totalTime', header: text('travel'),
          render: function (row) { return duration(row.totalTime); } },
        { id: 'averageSpeed', header: text('speed'),
          render: function (row) {
              return (Number(row.averageSpeed) || 0).toFixed(1) + ' ' +
                  String(row.averageSpeedUnit || '');
          } },
        { id: 'restTime', header: text('rest'), editor: 'text',
          render: function (row) { return String(Number(row.restTime) || 0); } }
    ];
    var expander = new window.gvoGrid.RowExpander({
        title: function (row) {
            return typeof row.placemarkName === 'string' ? row.placemarkName : null;
        },
        text: function (row) { return String(row.placemarkDesc || ''); },
        onEdit: onDescription
    });
    state.grid = new window.gvoGrid.EditorGrid(container, {
        columns: columns,
        expander: expander,
        onEdit: onEdit,
        onSelect: function (index) { send('userSelPlansection', { nSelIdx: index }); }
    });
    showHead();
    send('userInitItinerary', {});
}

// The program's calls.
window.appAddItineraryContents = function (json) {
    var it;
    try {
        it = JSON.parse(String(json));
    } catch (e) {
        return false;
    }
    if (!it || typeof it !== 'object') return false;
    state.itinerary = it;
    if (!state.grid) return false;
    showHead();
    state.grid.load(rows());
    if (typeof it.selNodeIdx === 'number') state.grid.select(it.selNodeIdx, true, true);
    send('userQuerySelPlacemark', {});
    return true;
};

window.appSelectNode = function (index, scroll) {
    if (!state.grid) return false;
    state.grid.select(Number(index), String(scroll) === 'true', true);
    return true;
};

// The browser's own menu (reload, back) would lose the page's state: only text fields keep it.
window.showContextMenu = function (event) {
    var target = event && event.target;
    var tag = target && target.tagName ? target.tagName.toLowerCase() : '';
    return tag === 'input' || tag === 'textarea';
};

if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', build, false);
} else {
    build();
}
})();
