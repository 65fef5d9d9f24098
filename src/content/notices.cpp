/*
 * Forwards messages to the shared AlertMessage, looked up on each call rather than kept, so a
 * panel may come or go between calls.
 */
#include "content/notices.h"

#include "menus/alert_message.h"

namespace hunt::content {

void showNotice(const std::string& title, const std::string& message) {
    if (AlertMessage* alert = AlertMessage::instance.get())
        alert->ShowAutoHideAlert(kNoticeSeconds, title, message);
}

void showOkNotice(const std::string& title, const std::string& message) {
    if (AlertMessage* alert = AlertMessage::instance.get()) alert->ShowOkAlert(title, message);
}

}  // namespace hunt::content
