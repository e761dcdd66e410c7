#pragma once
// Small working copies for printout tests: the official class set, athletes
// with names and teams, pools by athlete ids; and readers of laid-out rows.
#include "pools/pool_world.h"
#include "print/print_document.h"
#include "print/print_language.h"
#include "print/print_source.h"

#include <QLocale>
#include <gtest/gtest.h>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kivora::test {

inline print::PrintLanguage language(const char* code)
{
    auto lang = print::PrintLanguage::embedded(QString::fromLatin1(code));
    EXPECT_TRUE(lang) << lang.error().toStdString();
    return lang ? lang.value() : print::PrintLanguage(QString::fromLatin1(code), {});
}

struct Person {
    const char* last;
    const char* first;
    const char* team;
    double weight;
    int age;
    const char* sex = "male";
};

class PrintWorld {
public:
    PoolWorld world;
    QStringList teamOrder;

    std::string add(const Person& p)
    {
        const std::string id = world.athlete({p.weight, p.age, p.sex});
        Json& rec = world.athletes.back();
        rec["lastName"] = p.last;
        rec["firstName"] = p.first;
        rec["team"] = p.team;
        return id;
    }
    void pool(const std::vector<std::string>& ids) { world.poolOf(ids); }

    PoolAnalysisResult analyse(bool official = true) const { return world.analyse(official); }
    print::PrintSource source(const PoolAnalysisResult& result) const
    {
        return print::PrintSource{world.athletes, teamOrder, result};
    }
};

// The team collation of these tests is German, whatever the machine's locale.
class GermanCollation {
public:
    GermanCollation() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanCollation() { QLocale::setDefault(QLocale::c()); }
};

struct Placed {
    int page;
    const print::Row* row;
};

inline std::vector<Placed> rowsOf(const print::Document& doc, print::RowKind kind)
{
    std::vector<Placed> out;
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const print::Row& r : doc.pages[p].rows)
            if (r.kind == kind)
                out.push_back({int(p), &r});
    return out;
}

// Cell texts with line breaks taken out, as a reader would see them.
inline QString cellText(const print::Row& row, int cell)
{
    return row.cells.value(cell).replace(u'\n', u' ');
}

inline QStringList column(const std::vector<Placed>& rows, int cell)
{
    QStringList out;
    for (const Placed& p : rows)
        out << cellText(*p.row, cell);
    return out;
}

} // namespace kivora::test
