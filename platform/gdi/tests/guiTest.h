// A test fixture with a Qt GUI application for the suite (text is measured
// and drawn only while one exists), made unless one exists already.
#pragma once

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>

class GuiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
    static void TearDownTestSuite() { app_.reset(); }

  private:
    static inline int argc_ = 1;
    static inline char arg0_[] = "platform_gdi_tests";
    static inline char* argv_[] = {arg0_, nullptr};
    static inline std::unique_ptr<QGuiApplication> app_;
};
