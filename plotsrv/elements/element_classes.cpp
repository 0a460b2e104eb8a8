#include "plotsrv/elements/plotsrv_app.h"

// The element kinds (axes, pie and column charts with their data, series and
// points) enter their class objects here with RegisterClassObject, in the
// order of the registry's types; until they exist the registry is empty and
// every create operation reports its type as not supported.
void RegisterElementClasses(KcPlotsrvApp&) {}
