// The service pump: the remote configuration handed over once a frame.
#include "app/scene/service_pump.h"

#include "engine/remote_config.h"

void ServicePump::Update() { engine::RemoteConfig::Poll(); }
