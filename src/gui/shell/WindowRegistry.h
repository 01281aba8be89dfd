#pragma once

namespace kovanor::shell {

// The secondary windows that the main window's buttons show.
enum class SecondaryWindow { About, Anchor, Resin, Pipe, Flange, Box, ISection, Cone, Prism, Rib };

// How the main window shows them without knowing them: the start-up, which
// creates every window, gives the main window a registry.
class WindowRegistry {
public:
    virtual ~WindowRegistry() = default;
    // The About box modally, a calculator modelessly (brought to the front
    // when already shown).
    virtual void show(SecondaryWindow window) = 0;
};

} // namespace kovanor::shell
