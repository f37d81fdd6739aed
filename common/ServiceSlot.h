#pragma once
// The one registered implementation of a seam between subsystems: the side that provides it
// registers itself when it starts and unregisters (nullptr) before it goes; users ask
// registered() at the moment of use and take their fallback path on nullptr. A slot belongs to
// its thread, as the engine whose objects provide the service does.
//   class RatingService : public ServiceSlot<RatingService> { ... };
namespace velvane::common {

template <class Service>
class ServiceSlot {
public:
    static Service* registered() { return s_registered; }
    // The caller keeps the service alive while it is registered.
    static void registerService(Service* service) { s_registered = service; }

private:
    static inline thread_local Service* s_registered = nullptr;
};

} // namespace velvane::common
