// The sample world as a studio project: what `korproj sample` builds in a
// new world through the studio's own operations (the graph wizard's
// factories with their records filled as a designer fills them, the
// drill-down command, the project's scenes, parameters, viewpoints and
// publish profile), over the shop of sample_shop.h:
//   Overview  a title; a column chart of revenue by region with value
//             labels, each bar coloured by its value through the colour map
//             RevenueShades; a line of revenue by month; a 3D pie of
//             revenue by category; a table of the ten best customers; a
//             wormhole into Cities. A click on a region's bar drills down
//             to Region, passing the region's name.
//   Region    the scene parameter region (East by default, so that the
//             scene shows a region when opened by its tab), bound to its
//             queries: the region's revenue by month and its best
//             products; a link back to the Overview.
//   Cities    the shop's cities placed on a map from their rows, each a
//             circle sized by its revenue; closer in (its second level,
//             from a zoom of 200%) each city shows its latest orders.
//             A link back out.
// Every scene has its viewpoint Default, Cities one per region as well,
// and the publish profile asks for no log-in and limits no rows.
#pragma once

#include <string>
#include <vector>

class KcProjectDoc;

namespace korvane::sample {

// The sample's connection and the data source it names.
constexpr const char* kConnection = "Shop";
constexpr const char* kDataSource = "KorvaneShop";

struct KsSampleQuery {
  const char* name;
  const char* sql;
};

// The sample's queries, in the order the world lists them.
const std::vector<KsSampleQuery>& SampleQueries();

// Builds the sample into the new world; false with the reason when a step
// is refused.
bool BuildSampleWorld(KcProjectDoc* document, std::string& error);

}  // namespace korvane::sample
