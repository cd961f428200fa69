/*
 * Looks screens up by name with linear scans; the order of `steps` decides what follows what.
 */
#include "core/Round.h"

const Step* Round::find(std::string_view name) const {
    for (const std::vector<Step>* screens : {&steps, &sideScreens})
        for (const Step& step : *screens)
            if (name == step.name)
                return &step;
    return nullptr;
}

const Step* Round::after(std::string_view name) const {
    // Stops one short, so the last step has no successor.
    for (size_t i = 0; i + 1 < steps.size(); ++i)
        if (name == steps[i].name)
            return &steps[i + 1];
    return nullptr;
}
