/*
 * Holds the route table, one row per route with its name and whether the focus returns to the box,
 * and looks up a row by the enumeration's value.
 */
#include "workstation/RouteTable.h"

#include <iterator>

namespace {

constexpr TRouteRow Routes[] = {
    {TRoute::ViewMenu, "View menu", false},
    {TRoute::Navigator, "navigator", false},
    {TRoute::NextScreen, "Next", false},
    {TRoute::PrevScreen, "Prev", false},
    {TRoute::Jump, "jump from a result", false},
    {TRoute::VErrors, "V-Errors button", false},
    {TRoute::Save, "save", true},
    {TRoute::Print, "print", true},
    {TRoute::Help, "help", true},
    {TRoute::About, "About box", true},
    {TRoute::Close, "close", false},
};

// Checked at compile time, so a row out of the enumeration's order stops the build, and RouteRow
// can index the table by the value directly.
constexpr bool inEnumerationOrder() {
    for (int i = 0; i < int(std::size(Routes)); ++i)
        if (int(Routes[i].Route) != i)
            return false;
    return true;
}
static_assert(inEnumerationOrder(), "one row per route, in the order of TRoute");

} // namespace

std::span<const TRouteRow> RouteTable() {
    return Routes;
}

const TRouteRow& RouteRow(TRoute Route) {
    return Routes[int(Route)];
}
