// The page grid's texts in English.
if (window.gvoGrid) {
    window.gvoGrid.EditorGrid.texts.emptyText = 'No rows';
    window.gvoGrid.EditorGrid.texts.invalidText = 'The value is not valid.';
}
