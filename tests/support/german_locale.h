// The C and Qt locales set to German (de_DE.UTF-8) for the scope of one test, both put back
// afterwards: numbers read and written by the program must not follow the locale.
#pragma once

#include <QLocale>

#include <clocale>
#include <string>

namespace velmar_test {

class GermanLocale {
public:
    GermanLocale() : old_c_(std::setlocale(LC_ALL, nullptr)) {
        installed_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (installed_)
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~GermanLocale() {
        QLocale::setDefault(old_qt_);
        std::setlocale(LC_ALL, old_c_.c_str());
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // False when the machine has no such locale (the test is then skipped).
    bool installed() const { return installed_; }

private:
    std::string old_c_;
    QLocale old_qt_;
    bool installed_ = false;
};

} // namespace velmar_test
