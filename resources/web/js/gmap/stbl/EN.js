// The texts of the map pages in English. The page loads one table by the user's language; the
// tables of the other languages are this one until they are translated.
var gvoLangTable = {
    close: 'Close',
    edit: 'Edit',
    reload: 'Reload the map',
    addPoi: 'Add a placemark',
    addDest: 'Add a destination',
    capture: 'Save the map as a picture',
    placemarks: '%d placemarks'
};
gvoLangTable.addPlacemark = 'Add Placemark';
gvoLangTable.addLine = 'Add Line';
gvoLangTable.finishLine = 'Finish';
gvoLangTable.removePlacemark = 'Remove';
gvoLangTable.removeLine = 'Remove';
gvoLangTable.properties = 'Properties...';
gvoLangTable.noPositions = 'This activity has no positions: no map shows it.';
gvoLangTable.addRoute = 'Route along roads';
gvoLangTable.walking = 'Walking';
gvoLangTable.hiking = 'Hiking';
gvoLangTable.cycling = 'Cycling';
gvoLangTable.driving = 'Driving';
gvoLangTable.shortest = 'Shortest';
gvoLangTable.quickest = 'Quickest';
gvoLangTable.noTilesHere = 'no tiles here';
