/*
 * Checks that WebKit stays unloaded without a window and that the web view plugin can be opened.
 * The first test looks at the whole process, so nothing may have mapped WebKit before it runs.
 */
#include "platform/webview/NativeWebViews.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/webview/WebViewPlugin.h"

namespace {

bool webKitMapped() {
    std::ifstream maps("/proc/self/maps");
    std::ostringstream text;
    text << maps.rdbuf();
    return text.str().find("libwebkit2gtk") != std::string::npos;
}

TEST(NativeWebViews, WebKitStaysOutOfTheProcessUntilAViewIsWanted) {
    EXPECT_FALSE(webKitMapped());
    // No window: unsupported at once, and still nothing loaded.
    auto views = platform::makeNativeWebViews(nullptr);
    EXPECT_FALSE(views->isSupported());
    EXPECT_FALSE(views->create());
    EXPECT_FALSE(webKitMapped());
}

TEST(NativeWebViews, PluginLiesBesideTheExecutableWithItsEntryPoint) {
    const std::filesystem::path path = platform::webViewPluginPath();
    if (path.empty()) GTEST_SKIP() << "built without WebKitGTK";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    // RTLD_NOW resolves the symbols here, so a missing library or function fails the load instead
    // of a later call.
    void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(plugin) << dlerror();
    EXPECT_TRUE(dlsym(plugin, platform::WEBVIEW_PLUGIN_ENTRY));
}

}  // namespace
