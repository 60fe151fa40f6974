// The registration point of the recording screen's graph host.
#include "screens/GraphHostWindow.h"

#include <utility>

namespace {

GraphHostFactory& Factory()
{
    static GraphHostFactory factory;
    return factory;
}

}  // namespace

void RegisterGraphHostFactory(GraphHostFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<GraphHostWindow> MakeGraphHost(ActivityExchangeRecord& owner)
{
    const GraphHostFactory& factory = Factory();
    return factory ? factory(owner) : nullptr;
}
