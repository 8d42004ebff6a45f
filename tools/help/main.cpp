// Typesets the user guide: tools/help/aide.html -> data/aide.pdf (A4, numbered pages).
//   kelvo_help <repository folder>

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    // The usage error returns 2 and an unreadable source returns 1, before any output is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelvo_help <repository folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    QFile source(root + QStringLiteral("/tools/help/aide.html"));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kelvo_help: cannot read %s\n", qPrintable(source.fileName()));
        return 1;
    }
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // Relative image paths in aide.html resolve against data/, the folder that also receives the
    // PDF.
    document.setBaseUrl(QUrl::fromLocalFile(root + QStringLiteral("/data/")));
    document.setHtml(QString::fromUtf8(source.readAll()));

    const QString output = root + QStringLiteral("/data/aide.pdf");
    QPdfWriter writer(output);
    writer.setTitle(QStringLiteral("Kelvo VRD - Aide"));
    writer.setCreator(QStringLiteral("Kelvo VRD"));
    // 300 dots per inch; the margins below are given in millimetres (18 at the sides, 16 at top
    // and bottom), so they do not depend on this resolution.
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 16, 18, 16),
                                     QPageLayout::Millimeter));
    document.print(&writer); // paginates and numbers the pages
    std::printf("%s\n", qPrintable(output));
    return 0;
}
