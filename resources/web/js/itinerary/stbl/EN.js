// The itinerary page's texts in English.
var gvoItineraryText = {
    route: 'Route:',
    startDate: 'Start date:',
    startTime: 'Start time:',
    from: 'From',
    to: 'To',
    depart: 'Depart',
    arrive: 'Arrive',
    distance: 'Distance',
    elevation: 'Elevation',
    travel: 'Travel Time',
    speed: 'Average Speed',
    rest: 'Rest (min)',
    noRoute: 'Select a route to see its itinerary.',
    day: 'day',
    days: 'days'
};
