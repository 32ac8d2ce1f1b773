#include "app/scene/service_pump.h"

#include "engine/remote_config.h"

void ServicePump::Update() { engine::RemoteConfig::Poll(); }
