#pragma once
// Shared pieces of the fuzz targets: a Qt application object, predictable
// identifiers and clock, the save path as the program runs it, and a check that
// stops the run with a message libFuzzer keeps beside the reproducer.
#include "host/file_io.h"
#include "host/session_storage.h"
#include "model/json/json_access.h"
#include "model/session_file.h"
#include "model/working_copy.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kivora::fuzz {

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

[[noreturn]] inline void fail(const char* what, const std::string& left = {}, const std::string& right = {})
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    if (!left.empty() || !right.empty())
        std::fprintf(stderr, "--- first:\n%s\n--- second:\n%s\n", left.c_str(), right.c_str());
    std::abort();
}

inline void expectSame(const Json& first, const Json& second, const char* what)
{
    if (first != second)
        fail(what, writeJson(first), writeJson(second));
}

// Identifiers 00000000-0000-4000-8000-000000000001, …002, … from the start.
inline UuidSource counterUuids()
{
    auto n = std::make_shared<unsigned>(0);
    return [n] { return QStringLiteral("00000000-0000-4000-8000-%1").arg(++*n, 12, 10, QLatin1Char('0')); };
}

inline QDateTime fixedMoment()
{
    return QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7, 123), Qt::UTC);
}

// The session text the save writes for this working copy, with the analysis in
// the given mode; virtual classes get identifiers counted from 1.
inline std::string sessionTextOf(WorkingCopy& copy, bool officialMode)
{
    std::unique_ptr<PoolAnalysis> analysis(makeWorkingCopyAnalysis(copy, officialMode, 2026));
    analysis->setUuidSource(counterUuids());
    AnalysisExportSource source(*analysis);
    // What the save confirmation reads must agree with what the file says.
    const bool hard = source.hasHardViolations();
    const SessionExport exported = source.buildExport();
    if (exported.rejectImport != hard)
        fail("rejectImport differs from hasHardViolations");
    return sessionFileText(fixedMoment(), copy.fighters().fighters(), copy.teams().teams(), exported);
}

} // namespace kivora::fuzz
