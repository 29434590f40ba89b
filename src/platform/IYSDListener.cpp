/*
 * Posts a task with its own copy of the handler, so it does not need the listener afterwards.
 */
#include "platform/IYSDListener.h"

#include "platform/YSDKLoom.h"

IYSDListener::IYSDListener(std::function<void(bool)> r) : result(std::move(r)), interfaceName(kInterfaceName) {}

void IYSDListener::OnResult(bool succeed) {
    YSDKLoom::PostTask([handler = result, succeed] {
        if (handler) handler(succeed);
    });
}
