// The texts of the map pages in English. The page loads one table by the user's language; the
// tables of the other languages are this one until they are translated.
var gvoLangTable = {
    close: 'Close'
};
