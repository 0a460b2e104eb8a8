// Ids of the world tree's pictures (worldtree.rc); the icons go by the
// items' resource numbers.
#ifndef KORBENCHRES_WORLDTREE_H
#define KORBENCHRES_WORLDTREE_H

#define IDB_WORLD_TREE_STATES 2059

#endif
