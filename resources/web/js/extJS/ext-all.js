// The page grid: a table with a header row and one row per record, cells given by column
// definitions, editable cells as text fields, one selected row. Column: {id, header, cls,
// render(record) -> text, editor ('text' makes the cell a text field)}. Options: columns,
// onEdit(rowIndex, columnId, text) -> false to refuse the value, onSelect(rowIndex) when the
// user selects another row, expander (RowExpander.js) for a second row under each record.
var gvoGrid = (function () {
'use strict';

var base = window.gvoGridBase;

function EditorGrid(container, options) {
    this.container = container;
    this.options = options;
    this.records = [];
    this.rows = [];
    this.selected = -1;
    this.table = base.el('table', 'grid-table');
    var head = base.el('thead');
    var headRow = base.el('tr', 'grid-header');
    if (options.expander) headRow.appendChild(base.el('th', 'grid-expander'));
    options.columns.forEach(function (column) {
        headRow.appendChild(base.el('th', 'grid-col-' + column.id, column.header));
    });
    head.appendChild(headRow);
    this.table.appendChild(head);
    this.body = base.el('tbody');
    this.table.appendChild(this.body);
    this.empty = base.el('div', 'grid-empty', EditorGrid.texts.emptyText);
    container.appendChild(this.table);
    container.appendChild(this.empty);
}

EditorGrid.texts = { emptyText: 'No rows', invalidText: 'The value is not valid.' };

EditorGrid.prototype.cellText = function (column, record) {
    var text = column.render ? column.render(record) : record[column.id];
    return text === undefined || text === null ? '' : String(text);
};

EditorGrid.prototype.makeCell = function (column, record, index) {
    var grid = this;
    var cell = base.el('td', 'grid-col-' + column.id);
    if (column.editor !== 'text') {
        cell.textContent = this.cellText(column, record);
        return cell;
    }
    var input = base.el('input', 'grid-editor');
    input.type = 'text';
    input.value = this.cellText(column, record);
    input.setAttribute('data-column', column.id);
    base.on(input, 'change', function () {
        if (grid.options.onEdit(index, column.id, input.value) === false) {
            input.title = EditorGrid.texts.invalidText;
            input.value = grid.cellText(column, grid.records[index]);
        } else {
            input.title = '';
        }
    });
    cell.appendChild(input);
    return cell;
};

// Shows the records in place of those shown; no row is selected.
EditorGrid.prototype.load = function (records) {
    var grid = this;
    this.records = records || [];
    this.rows = [];
    this.selected = -1;
    while (this.body.firstChild) this.body.removeChild(this.body.firstChild);
    this.records.forEach(function (record, index) {
        var row = base.el('tr', 'grid-row');
        row.setAttribute('data-row', String(index));
        if (grid.options.expander) row.appendChild(grid.options.expander.toggleCell(row));
        grid.options.columns.forEach(function (column) {
            row.appendChild(grid.makeCell(column, record, index));
        });
        var rows = [row];
        if (grid.options.expander) rows.push(grid.options.expander.detailRow(row, record, index));
        rows.forEach(function (node) {
            base.on(node, 'click', function () { grid.select(index, false, false); });
            grid.body.appendChild(node);
        });
        grid.rows.push(row);
    });
    this.empty.style.display = this.records.length ? 'none' : '';
};

// Selects the row; silent selections are the program's and are not reported back.
EditorGrid.prototype.select = function (index, scroll, silent) {
    if (index < 0 || index >= this.rows.length) return;
    var changed = index !== this.selected;
    if (this.selected >= 0 && this.rows[this.selected])
        this.rows[this.selected].classList.remove('grid-row-selected');
    this.selected = index;
    this.rows[index].classList.add('grid-row-selected');
    if (scroll && this.rows[index].scrollIntoView) this.rows[index].scrollIntoView(false);
    if (changed && !silent && this.options.onSelect) this.options.onSelect(index);
};

return { EditorGrid: EditorGrid, base: base };
})();
