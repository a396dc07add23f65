/*
 * Hands a message box's title and text to the page.
 */
#include "web/WebMessageBox.h"

#include "web/PageBridge.h"

void WebMessageBox::show(const std::string& title, const std::string& text) {
    PageBridge::showMessage(title, text);
}
