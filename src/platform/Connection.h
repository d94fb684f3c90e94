#pragma once
#include <functional>
#include <utility>

namespace engine {

// A registration that ends with its owner: cutting it, or dropping it, removes the
// handler from where it was registered. Move-only.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> cut) : cut_(std::move(cut)) {}
    Connection(Connection&& other) noexcept : cut_(std::exchange(other.cut_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Cut();
            cut_ = std::exchange(other.cut_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Cut(); }

    void Cut() {
        if (auto cut = std::exchange(cut_, nullptr)) cut();
    }
    bool connected() const { return static_cast<bool>(cut_); }

private:
    std::function<void()> cut_;
};

}  // namespace engine
