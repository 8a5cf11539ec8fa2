// Any bytes read as a script project (".vxr"). Besides "no crash, no hang, no huge
// allocation": a project that reads is written and reads back as the same project; a
// project that does not read says why.
#include "FuzzSupport.h"
#include "ScriptProject.h"

#include <QDir>

using namespace ql::ide;

namespace {

const char* const kPrefix = "vxrread_fuzz";

bool sameProject(const ScriptProject& a, const ScriptProject& b)
{
    return a.Scripts == b.Scripts && a.Title == b.Title && a.IconFile == b.IconFile && a.Console == b.Console;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QDir folder(qlfuzz::scratchFolder(kPrefix));
    const QString input = folder.filePath(QStringLiteral("in.vxr"));
    if (!qlfuzz::writeFile(input, std::string_view(reinterpret_cast<const char*>(data), size)))
        qlfuzz::fail("cannot write the input file");

    ScriptProject project;
    const ProjectFileOutcome read = ReadProjectFile(input, project);
    if (!read.ok()) {
        if (ProjectFileMessage(read, input).isEmpty())
            qlfuzz::fail("a project that does not read gives no reason");
        return 0;
    }
    const QString output = folder.filePath(QStringLiteral("out.vxr"));
    const ProjectFileOutcome written = WriteProjectFile(output, project);
    // Every Windows-1251 text is representable: only an empty list writes nothing.
    if (written.What == ProjectFileReason::EmptyProject)
        return 0;
    if (!written.ok())
        qlfuzz::fail("a project that reads cannot be written", ProjectFileMessage(written, output).toUtf8());
    ScriptProject back;
    const ProjectFileOutcome reread = ReadProjectFile(output, back);
    if (!reread.ok())
        qlfuzz::fail("a written project does not read", ProjectFileMessage(reread, output).toUtf8());
    if (!sameProject(project, back))
        qlfuzz::fail("a written project reads back as another");
    return 0;
}
