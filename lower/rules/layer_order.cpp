/*
 * Keeps the layers as a tree in one vector, where a layer's id is its index, and numbers them by a
 * walk that finishes children before their parent. Entry 0 is the root, so it ranks last.
 */
#include "lower/rules/layer_order.h"

#include <utility>

namespace cssfilter::lower {

LayerOrder::LayerId LayerOrder::sublayer(LayerId parent, std::string_view name) {
    // Nameless layers are passed over, so no name ever joins an anonymous block's layer.
    for (LayerId id : layers_[parent].sublayers)
        if (!layers_[id].name.empty() && layers_[id].name == name) return id;
    LayerId id = layers_.size();
    layers_.push_back({std::string(name), {}});
    layers_[parent].sublayers.push_back(id);
    return id;
}

LayerOrder::LayerId LayerOrder::layer(LayerId parent, std::string_view dottedName) {
    LayerId id = parent;
    while (!dottedName.empty()) {
        std::size_t dot = dottedName.find('.');
        std::string_view part = dottedName.substr(0, dot);
        id = sublayer(id, part);
        dottedName = dot == std::string_view::npos ? std::string_view() : dottedName.substr(dot + 1);
    }
    return id;
}

LayerOrder::LayerId LayerOrder::anonymousLayer(LayerId parent) {
    LayerId id = layers_.size();
    layers_.push_back({});
    layers_[parent].sublayers.push_back(id);
    return id;
}

// With a, a.b and c met in that order, a.b gets 0, a gets 1, c gets 2 and the root 3.
std::vector<std::size_t> LayerOrder::ranks() const {
    // Sublayers first, then the layer itself: a walk after the children, kept
    // on a stack of its own since layers nest as deep as the sheet does.
    std::vector<std::size_t> rank(layers_.size(), 0);
    std::size_t next = 0;
    std::vector<std::pair<LayerId, std::size_t>> stack{{kUnlayered, 0}};
    while (!stack.empty()) {
        auto& [id, child] = stack.back();
        if (child < layers_[id].sublayers.size()) {
            // The child index must move on before the push, which may reallocate the stack and
            // leave `id` and `child` dangling.
            LayerId sub = layers_[id].sublayers[child++];
            stack.push_back({sub, 0});
            continue;
        }
        rank[id] = next++;
        stack.pop_back();
    }
    return rank;
}

}  // namespace cssfilter::lower
