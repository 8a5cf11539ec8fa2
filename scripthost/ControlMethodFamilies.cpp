/*
 * Maps a lowercase control class name to that class's table of script methods, each table pairing
 * a lowercase method name with a handler built by on<> for one control type. Every table is a
 * function-local static, built on the first call and shared afterwards, and controlFamilyOf looks
 * the class up in a map that is likewise built once; an unlisted class gives nullptr.
 */
#include "ControlMethodFamilies.h"

#include "RangeControls.h"
#include "ScrollBoxes.h"
#include "ToolBars.h"

#include <map>
#include <string>

namespace ql::dispatch {

namespace {

const Family& trackBars()
{
    using T = comp::TTrackBar;
    static const Family table = {
        { "settick", on<T>([](T& t, Args& a) { t.setTick(argInt(a, 1)); }) },
    };
    return table;
}

const Family& progressBars()
{
    using P = comp::TProgressBar;
    static const Family table = {
        { "stepit", on<P>([](P& p, Args&) { p.stepIt(); }) },
        { "stepby", on<P>([](P& p, Args& a) { p.stepBy(argInt(a, 1)); }) },
    };
    return table;
}

const Family& toolBars()
{
    using T = comp::TToolBar;
    static const Family table = {
        { "flipchildren", on<T>([](T& t, Args& a) { t.flipChildren(argBool(a, 1)); }) },
        { "trackmenu", on<T>([](T& t, Args& a) {
             auto* button = argObject(a, 1).as<comp::TToolButton>();
             return ScriptValue::boolean(t.trackMenu(button));
         }) },
    };
    return table;
}

const Family& pageScrollers()
{
    using S = comp::TPageScroller;
    static const Family table = {
        { "getbuttonstate", on<S>([](S& s, Args& a) {
             const int button = argInt(a, 1);
             // Only buttons 0 and 1 exist; any other number is rejected before buttonState is
             // reached.
             if (button != 0 && button != 1)
                 throw ArgumentError("No such button");
             return ScriptValue::integer(s.buttonState(button));
         }) },
    };
    return table;
}

} // namespace

const Family* controlFamilyOf(std::string_view lowerClassName)
{
    // std::less<> lets find take the string_view directly; keys are lowercase, so a name must be
    // lowered before the lookup.
    static const std::map<std::string, const Family*, std::less<>> families = {
        { "ttrackbar", &trackBars() },
        { "tprogressbar", &progressBars() },
        { "ttoolbar", &toolBars() },
        { "tpagescroller", &pageScrollers() },
    };
    const auto found = families.find(lowerClassName);
    return found == families.end() ? nullptr : found->second;
}

} // namespace ql::dispatch
