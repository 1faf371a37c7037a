// A second row under each grid row, opened and closed by a toggle in the row: it shows a
// record's title and an editable text (the grid's onEdit hears it as the column "detail").
(function () {
'use strict';

var base = window.gvoGridBase;

function RowExpander(options) {
    this.title = options.title;      // record -> text, or null when the record has no detail
    this.text = options.text;        // record -> text
    this.onEdit = options.onEdit;    // (rowIndex, text) -> false to refuse
}

RowExpander.prototype.toggleCell = function (row) {
    var cell = base.el('td', 'grid-expander', '+');
    base.on(cell, 'click', function () {
        var detail = row.nextSibling;
        if (!detail || !detail.classList.contains('grid-detail')) return;
        var open = detail.style.display === 'none';
        detail.style.display = open ? '' : 'none';
        cell.textContent = open ? '\u2212' : '+';
    });
    return cell;
};

RowExpander.prototype.detailRow = function (row, record, index) {
    var expander = this;
    var detail = base.el('tr', 'grid-detail');
    detail.style.display = 'none';
    var cell = base.el('td', 'grid-detail-cell');
    cell.colSpan = row.children.length;
    var title = this.title(record);
    if (title === null || title === undefined) {
        row.firstChild.textContent = '';
    } else {
        cell.appendChild(base.el('div', 'grid-detail-title', title));
        var area = base.el('textarea', 'grid-detail-text');
        area.value = this.text(record);
        base.on(area, 'change', function () {
            if (expander.onEdit(index, area.value) === false) area.value = expander.text(record);
        });
        cell.appendChild(area);
    }
    detail.appendChild(cell);
    return detail;
};

window.gvoGrid.RowExpander = RowExpander;
})();
