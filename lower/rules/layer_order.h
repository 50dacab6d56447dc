// The order of cascade layers. A layer comes into the order where its name
// is first met (in `@layer a, b;` or at its first block); a layer's
// sublayers come before its own rules, and the rules outside every layer
// come last, as the cascade ranks them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cssfilter::lower {

class LayerOrder {
public:
    using LayerId = std::size_t;
    static constexpr LayerId kUnlayered = 0;

    LayerOrder() : layers_(1) {}

    // The layer `dottedName` ("a.b") inside `parent`, made when new.
    LayerId layer(LayerId parent, std::string_view dottedName);
    // A layer without a name: each block of one is a layer of its own.
    LayerId anonymousLayer(LayerId parent);

    // For each layer id, its place in the cascade, the first layer 0.
    std::vector<std::size_t> ranks() const;

private:
    struct Layer {
        std::string name;
        std::vector<LayerId> sublayers;  // in the order they were met
    };
    LayerId sublayer(LayerId parent, std::string_view name);

    std::vector<Layer> layers_;
};

}  // namespace cssfilter::lower
