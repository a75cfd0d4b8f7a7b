#include "report/core/Report.h"
#include "access/core/DataArrayPicture.h"
#include "base/Constants.h"
#include "base/Files.h"
#include "base/TextNumbers.h"
#include "base/TextTable.h"
#include "configuration/core/ConfigurationPaths.h"
#include "image/core/DeviceImage.h"
#include "image/core/LittleEndian.h"
#include "image/core/ParameterBlock.h"
#include "scl/core/SclIedList.h"
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QUrl>
#include <algorithm>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

const QString pictureName = QStringLiteral("swquelmor-data-array.png");
// Paper margins; the page number sits inside the bottom one's text area.
constexpr qreal marginMm = 12;
constexpr int pdfResolution = 300;

ReportImage readImage(const QString& file, const QString& name)
{
    ReportImage image;
    image.name = name;
    const FileStamp stamp = fileStamp(file);
    image.present = stamp.exists && stamp.size >= 0;
    if (!image.present)
        return image;
    image.bytes = stamp.size;
    image.sha256 = stamp.hash.toHex();
    if (name == ConfigurationPaths::bank1FileName) {
        // The word the device checks, as the update summary shows it.
        QByteArray data;
        if (readWholeFile(file, data, imageFileLimit) && data.size() >= Image::block::checksum + 4) {
            image.hasChecksum = true;
            image.checksum = Image::getU32(
                {reinterpret_cast<const quint8*>(data.constData()), static_cast<size_t>(data.size())}, Image::block::checksum);
        }
    }
    return image;
}

QString checksumText(quint32 checksum)
{
    return QStringLiteral("%1 (0x%2)").arg(checksum).arg(QString::number(checksum, 16).toUpper().rightJustified(8, u'0'));
}

// A heading, a paragraph, a table: the few shapes the report is made of.
class Writer {
public:
    Writer(QTextDocument& document)
        : cursor(&document)
    {
    }

    void heading(const QString& text, int level, bool newPage = false)
    {
        QTextBlockFormat block;
        block.setTopMargin(level == 1 ? 0 : 10);
        block.setBottomMargin(3);
        block.setHeadingLevel(level);
        if (newPage)
            block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        const QTextCharFormat chars = headingFormat(level);
        startBlock(block, chars);
        cursor.insertText(text);
    }

    void paragraph(const QString& text)
    {
        QTextBlockFormat block;
        block.setBottomMargin(4);
        startBlock(block, {});
        cursor.insertText(text);
    }

    // A table under its title: the title and the heading row come again on every page the table
    // continues on, and a title never stays behind at the foot of a page without its rows.
    void table(const QString& title, int level, const QStringList& headings, const std::vector<QStringList>& rows)
    {
        if (rows.empty()) {
            heading(title, level);
            paragraph(noRows);
            return;
        }
        startBlock({}, {});
        QTextTableFormat format = tableFormat();
        format.setHeaderRowCount(2);
        const int columns = static_cast<int>(headings.size());
        QTextTable* table = cursor.insertTable(static_cast<int>(rows.size()) + 2, columns, format);
        table->mergeCells(0, 0, 1, columns);
        QTextTableCell titleCell = table->cellAt(0, 0);
        QTextTableCellFormat titleFormat;
        titleFormat.setTopPadding(level == 2 ? 10 : 6);
        titleFormat.setBottomPadding(3);
        titleFormat.setLeftPadding(0);
        titleFormat.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        titleCell.setFormat(titleFormat);
        titleCell.firstCursorPosition().insertText(title, headingFormat(level));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        for (int c = 0; c < columns; ++c) {
            QTextTableCell cell = table->cellAt(1, c);
            QTextTableCellFormat cellFormat;
            cellFormat.setBackground(QColor(225, 225, 225));
            cell.setFormat(cellFormat);
            cell.firstCursorPosition().insertText(headings[c], bold);
        }
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < columns && c < rows[r].size(); ++c)
                table->cellAt(static_cast<int>(r) + 2, c).firstCursorPosition().insertText(rows[r][c]);
        cursor.movePosition(QTextCursor::End);
    }

    // One row: a cell of each colour before its name.
    void legend(const std::vector<QColor>& colours, const QStringList& names)
    {
        startBlock({}, {});
        QTextTableFormat format = tableFormat();
        format.setWidth(QTextLength());
        QList<QTextLength> widths;
        for (size_t i = 0; i < colours.size(); ++i)
            widths << QTextLength(QTextLength::FixedLength, 16) << QTextLength(QTextLength::VariableLength, 0);
        format.setColumnWidthConstraints(widths);
        QTextTable* table = cursor.insertTable(1, static_cast<int>(colours.size() * 2), format);
        for (size_t i = 0; i < colours.size(); ++i) {
            const int column = static_cast<int>(i) * 2;
            QTextTableCellFormat colour;
            colour.setBackground(colours[i]);
            table->cellAt(0, column).setFormat(colour);
            table->cellAt(0, column + 1).firstCursorPosition().insertText(names.value(static_cast<qsizetype>(i)));
        }
        cursor.movePosition(QTextCursor::End);
    }

    void picture(const QString& name, const QSizeF& size)
    {
        startBlock({}, {});
        QTextImageFormat image;
        image.setName(name);
        image.setWidth(size.width());
        image.setHeight(size.height());
        cursor.insertImage(image);
    }

    QString noRows;

private:
    static QTextCharFormat headingFormat(int level)
    {
        QTextCharFormat chars;
        chars.setFontWeight(QFont::Bold);
        chars.setFontPointSize(level == 1 ? 16 : level == 2 ? 12 : 10);
        return chars;
    }
    static QTextTableFormat tableFormat()
    {
        QTextTableFormat format;
        format.setCellPadding(2);
        format.setCellSpacing(0);
        format.setBorder(0.5);
        format.setBorderBrush(Qt::gray);
        format.setBorderCollapse(true);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        return format;
    }

    void startBlock(const QTextBlockFormat& block, const QTextCharFormat& chars)
    {
        if (first)
            first = false;
        else
            cursor.insertBlock();
        cursor.setBlockFormat(block);
        cursor.setBlockCharFormat(chars);
        cursor.setCharFormat(chars);
    }

    QTextCursor cursor;
    bool first = true;
};

QString deviceName(const AccessFileModel& access, const StoredAttribute& index)
{
    const qint32 i = index.numberOr(-1);
    if (i < 0 || i >= static_cast<qint32>(access.devices.size()))
        return index.text;
    return access.devices[static_cast<size_t>(i)][0].text;
}

QString server(const StoredAttribute& address, const StoredAttribute& port)
{
    return port.text.isEmpty() ? address.text : address.text + u':' + port.text;
}

// The conditions that send a variable's request, as the access window names them.
QString triggerText(const StoredVariable& v, const TextTable& t)
{
    using namespace AccessItem;
    QStringList triggers;
    if (v[OnChange].is("Y"))
        triggers << t[Text::VariableHeadings + 7];
    if (v[OnCmd].is("Y"))
        triggers << t[Text::VariableHeadings + 8];
    if (v[OnTimer].is("Y"))
        triggers << t[Text::VariableHeadings + 9] + u' ' + v[Time].text + QStringLiteral(" ms");
    return triggers.join(QStringLiteral(", "));
}

void composeNetwork(const ConfigurationReport& report, const TextTable& t, Writer& w)
{
    const CommunicationSettings& s = report.content.settings;
    auto address = [&](const OctetKeys& keys) {
        QStringList octets;
        for (const CommunicationKey& key : keys.octets)
            octets << s[key];
        return octets.join(u'.');
    };
    auto gateway = [&](const OctetKeys& keys, CommunicationKey on) {
        return s[on] == QLatin1String("1") ? address(keys) : t[Text::ReportGatewayNotUsed];
    };
    const QString none;
    w.table(t[Text::ReportNetwork], 2, {t[Text::ReportSetting], t[Text::IecClientPanel], t[Text::EtherNetIpPanel]},
        {
            {t[Text::IecClientIpCaption], address("IEC61850_Client_IP"), address("EtherNetIP_IP")},
            {t[Text::IecClientSubnetMaskCaption], address("IEC61850_Client_SM"), address("EtherNetIP_SM")},
            {t[Text::IecClientGatewayCaption], gateway("IEC61850_Client_GAT", "IEC61850_Client_En_GAT"),
                gateway("EtherNetIP_GAT", "EtherNetIP_EN_GAT")},
            {t[Text::IecClientVlanCaption], s["IEC61850_Client_VLAN"], none},
            {t[Text::IecClientApplicationIdCaption], s["IEC61850_Client_Application_ID"], none},
            {t[Text::EtherNetIpInputBytesCaption], none, s["EtherNetIP_NB_Input"]},
            {t[Text::EtherNetIpOutputBytesCaption], none, s["EtherNetIP_NB_Output"]},
        });
    if (!report.content.hasCommunicationFile)
        w.paragraph(t[Text::ReportNoSettings]);
}

void composeCatalog(const ConfigurationReport& report, const TextTable& t, Writer& w)
{
    std::vector<QStringList> rows;
    for (const ReportCatalogFile& file : report.catalog)
        rows.push_back({file.name, file.error.isEmpty() ? file.ieds.join(QStringLiteral(", ")) : file.error,
            QString::fromLatin1(file.sha256)});
    w.table(t[Text::ReportCatalog], 2, {t[Text::ReportFile], t[Text::ReportIeds], t[Text::ReportHash]}, rows);
}

void composeVariables(const ConfigurationReport& report, const TextTable& t, Writer& w)
{
    using namespace AccessItem;
    const AccessFileModel& access = report.content.access;
    std::vector<QStringList> rows;
    int n = 0;
    for (const StoredVariable& v : access.variables)
        rows.push_back({QString::number(++n), deviceName(access, v[Index]), v[Reference].text, v[BType].text, v[Fc].text,
            server(v[IpAddress], v[Port]), triggerText(v, t), v[Position].text, v[StartBit].text, v[NumByte].text,
            v[ReadWrite].text, v[Conversion].text, v[MultFactor].text, v[Mnemonic].text});
    const int h = Text::VariableHeadings;
    w.table(t[Text::VariablesPage], 2,
        {t[h], t[Text::ReportIed], t[h + 4], t[h + 2], t[h + 3], t[Text::ReportServer], t[Text::ReportTrigger], t[h + 11],
            t[h + 12], t[Text::NumByteHeading], t[h + 13], t[h + 14], t[h + 15], t[h + 16]},
        rows);
}

void composeDataSets(const ConfigurationReport& report, const TextTable& t, Writer& w)
{
    using namespace AccessItem;
    const AccessFileModel& access = report.content.access;
    std::vector<QStringList> rows;
    int n = 0;
    for (const StoredDataSet& d : access.dataSets)
        rows.push_back({QString::number(++n), deviceName(access, d[DsIndex]), d[DsReference].text, d[DsGooseName].text,
            d[DsEnGoose].text, server(d[DsIpAddress], d[DsPort]), d[DsTime].text, d[DsMnemonic].text});
    const int h = Text::DataSetHeadings;
    w.table(t[Text::ReportDataSets], 2,
        {t[h], t[Text::ReportIed], t[h + 2], t[h + 3], t[h + 4], t[Text::ReportServer], t[h + 7], t[h + 8]}, rows);
    n = 0;
    const int m = Text::MemberHeadings;
    for (const StoredDataSet& d : access.dataSets) {
        const QString title = t[Text::ReportMembersOf].arg(++n).arg(d[DsReference].text);
        std::vector<QStringList> members;
        int k = 0;
        for (const StoredMember& member : d.members)
            members.push_back({QString::number(++k), member[MBType].text, member[MReference].text, member[MPosition].text,
                member[MStartBit].text, member[MConversion].text, member[MMultFactor].text, member[MMnemonic].text});
        w.table(title, 3, {t[m], t[m + 1], t[m + 2], t[m + 3], t[m + 4], t[m + 5], t[m + 6], t[m + 7]}, members);
    }
}

void composeDataArray(
    const ConfigurationReport& report, const TextTable& t, const QSizeF& room, QTextDocument& document, Writer& w)
{
    const Occupancy& occupancy = *report.occupancy;
    // A page of its own: the picture does not break.
    w.heading(t[Text::DataArrayPage], 2, true);
    const auto used
        = std::count_if(occupancy.bytes.begin(), occupancy.bytes.end(), [](Occupancy::State s) { return s != Occupancy::Free; });
    w.paragraph(t[Text::ReportDataArrayUse].arg(used).arg(dataArrayBytes));
    for (const QString& line : problemLines(occupancy, t))
        w.paragraph(line);
    QStringList names;
    std::vector<QColor> colours;
    for (int s = Occupancy::Free; s <= Occupancy::Conflict; ++s) {
        names << t[Text::ArrayLegend + s];
        colours.push_back(dataArrayColour(static_cast<Occupancy::State>(s)));
    }
    w.legend(colours, names);
    const QImage picture = dataArrayPicture(occupancy);
    document.addResource(QTextDocument::ImageResource, QUrl(pictureName), picture);
    // As large as the room allows, keeping its proportions.
    const QSizeF size = QSizeF(picture.size()).scaled(room, Qt::KeepAspectRatio);
    w.picture(pictureName, size);
}

void composeImages(const ConfigurationReport& report, const TextTable& t, Writer& w)
{
    std::vector<QStringList> rows;
    for (const ReportImage& image : report.images) {
        if (!image.present)
            rows.push_back({image.name, t[Text::ReportNotBuilt], QString(), QString()});
        else
            rows.push_back({image.name, QString::number(image.bytes),
                image.hasChecksum ? checksumText(image.checksum) : QString(), QString::fromLatin1(image.sha256)});
    }
    w.table(t[Text::ReportImages], 2, {t[Text::ReportImage], t[Text::ReportBytes], t[Text::ReportChecksum], t[Text::ReportHash]},
        rows);
}

void composeRuns(const ConfigurationReport& report, const TextTable& t, Writer& w)
{
    static constexpr int optionTexts[]
        = {Text::UpdateFirmwareAndConfiguration, Text::UpdateFirmwareOnly, Text::UpdateConfigurationOnly};
    if (report.runs.empty()) {
        w.heading(t[Text::ReportUpdateRuns], 2);
        w.paragraph(t[Text::ReportNoRuns]);
        return;
    }
    std::vector<QStringList> rows;
    for (const UpdateLogEntry& run : report.runs)
        rows.push_back({QLocale::system().toString(run.time, QLocale::ShortFormat), run.address,
            run.option >= 0 && run.option < 3 ? t[optionTexts[run.option]] : QString(), QString::number(run.bank1Bytes),
            QString::number(run.bank2Bytes), checksumText(run.checksum), run.outcome});
    w.table(t[Text::ReportUpdateRuns], 2,
        {t[Text::ReportTime], t[Text::ReportAddress], t[Text::ReportOption], ConfigurationPaths::bank1FileName,
            ConfigurationPaths::bank2FileName, t[Text::ReportChecksum], t[Text::ReportOutcome]},
        rows);
}

} // namespace

Result gatherReport(
    const ConfigurationPaths& configuration, const QString& name, const QDateTime& date, ConfigurationReport& report)
{
    report.configuration = name;
    report.date = date;
    report.programVersion = SoftwareVersion;
    if (Result read = readConfigurationContent(configuration, report.content); !read)
        return read;
    report.catalog.clear();
    for (const auto& [file, hash] : report.content.catalog) {
        ReportCatalogFile entry{file, hash, {}, {}};
        std::vector<IedSummary> ieds;
        if (const Result listed = listSclIedsOfFile(QDir(configuration.catalogFolder()).filePath(file), ieds); !listed)
            entry.error = englishMessage(listed);
        for (const IedSummary& ied : ieds)
            entry.ieds << ied.name;
        report.catalog.push_back(entry);
    }
    report.occupancy = std::make_unique<Occupancy>();
    computeOccupancy(arrayEntries(report.content.access), *report.occupancy);
    report.images[0] = readImage(configuration.bank1File(), ConfigurationPaths::bank1FileName);
    report.images[1] = readImage(configuration.bank2File(), ConfigurationPaths::bank2FileName);
    return readUpdateLog(configuration, report.runs, reportedUpdateRuns);
}

QPageSize::PageSizeId reportPageSize(const QLocale& locale)
{
    // The countries whose offices use Letter paper.
    static constexpr QLocale::Territory letter[] = {QLocale::UnitedStates, QLocale::Canada, QLocale::Mexico, QLocale::Philippines,
        QLocale::Chile, QLocale::Colombia, QLocale::Venezuela, QLocale::CostaRica, QLocale::Guatemala, QLocale::Panama,
        QLocale::DominicanRepublic, QLocale::PuertoRico, QLocale::ElSalvador, QLocale::Nicaragua};
    if (locale.measurementSystem() == QLocale::ImperialUSSystem)
        return QPageSize::Letter;
    for (QLocale::Territory territory : letter)
        if (locale.territory() == territory)
            return QPageSize::Letter;
    return QPageSize::A4;
}

QPageLayout reportPageLayout(const QLocale& locale)
{
    // Landscape: the variables' table has fourteen columns.
    return QPageLayout(QPageSize(reportPageSize(locale)), QPageLayout::Landscape,
        QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
}

void composeReport(const ConfigurationReport& report, const TextTable& t, const QSizeF& pictureRoom, QTextDocument& document)
{
    QFont font = document.defaultFont();
    font.setPointSizeF(8);
    // No ligatures: a reader searching the PDF for "Configuration" finds it, not "Con\uFB01guration".
    font.setStyleStrategy(QFont::PreferNoShaping);
    document.setDefaultFont(font);
    document.setMetaInformation(
        QTextDocument::DocumentTitle, t[Text::ReportTitle] + QStringLiteral(" - ") + report.configuration);
    // One edit: the document is laid out once at the end, not after every cell.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    Writer w(document);
    w.noRows = t[Text::ReportNoRows];
    w.heading(t[Text::ReportTitle], 1);
    w.paragraph(t[Text::ReportConfiguration] + QStringLiteral(": ") + report.configuration);
    w.paragraph(t[Text::ReportDate] + QStringLiteral(": ") + QLocale::system().toString(report.date, QLocale::LongFormat));
    w.paragraph(t[Text::ReportProgramVersion] + QStringLiteral(": ") + SoftwareCode + u' ' + report.programVersion);
    composeNetwork(report, t, w);
    composeCatalog(report, t, w);
    composeVariables(report, t, w);
    composeDataSets(report, t, w);
    composeImages(report, t, w);
    composeRuns(report, t, w);
    composeDataArray(report, t, pictureRoom, document, w);
    edit.endEditBlock();
}

Result paintReport(const ConfigurationReport& report, const TextTable& t, QPagedPaintDevice& device)
{
    QTextDocument document;
    // Device pixels: the painter's origin is the top left of the area inside the margins.
    const qreal width = device.width();
    const qreal height = device.height();
    QFont footerFont;
    footerFont.setPointSizeF(8);
    footerFont.setStyleStrategy(QFont::PreferNoShaping);
    const QFontMetricsF metrics(footerFont, &device);
    const qreal footer = metrics.height() * 2;
    const qreal bodyHeight = height - footer;
    // The picture's room in the document's pixels (96 to the inch): the page below its heading.
    const qreal toDocument = 96.0 / device.logicalDpiY();
    composeReport(report, t, QSizeF(width * toDocument, bodyHeight * toDocument * 0.8), document);
    // Laid out for the device only now that the whole text is in: fonts in points and lengths
    // in pixels come out at the device's resolution.
    document.documentLayout()->setPaintDevice(&device);
    document.setDocumentMargin(0);
    document.setPageSize(QSizeF(width, bodyHeight));
    const int pages = document.pageCount();
    QPainter painter;
    if (!painter.begin(&device))
        return Result::failed(Text::ErrorReportPrint, {report.configuration});
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage())
            return Result::failed(Text::ErrorReportPrint, {report.configuration});
        painter.save();
        painter.translate(0, -page * bodyHeight);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * bodyHeight, width, bodyHeight);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, bodyHeight, width, footer), Qt::AlignRight | Qt::AlignBottom,
            report.configuration + QStringLiteral(" - ") + t[Text::ReportPage].arg(page + 1).arg(pages));
    }
    if (!painter.end())
        return Result::failed(Text::ErrorReportPrint, {report.configuration});
    return Result::success();
}

Result writeReport(const ConfigurationReport& report, const TextTable& t, const QLocale& locale, const QString& file)
{
    const QString suffix = QFileInfo(file).suffix().toLower();
    QByteArray bytes;
    if (suffix == QLatin1String("pdf")) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(pdfResolution);
            writer.setTitle(t[Text::ReportTitle] + QStringLiteral(" - ") + report.configuration);
            writer.setCreator(SoftwareCode + u' ' + report.programVersion);
            writer.setPageLayout(reportPageLayout(locale));
            if (Result painted = paintReport(report, t, writer); !painted)
                return Result::failed(Text::ErrorCannotWrite, {QDir::toNativeSeparators(file), t.message(painted)});
        }
    } else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
        QTextDocument document;
        const QPageSize page(reportPageSize(locale));
        const QSizeF room = page.sizePixels(96).transposed() - QSizeF(200, 300);
        composeReport(report, t, room, document);
        QString html = document.toHtml();
        // The picture goes into the page itself: one file to mail or archive.
        QByteArray png;
        QBuffer pngBuffer(&png);
        pngBuffer.open(QIODevice::WriteOnly);
        document.resource(QTextDocument::ImageResource, QUrl(pictureName)).value<QImage>().save(&pngBuffer, "PNG");
        html.replace(u'"' + pictureName + u'"',
            QStringLiteral("\"data:image/png;base64,%1\" alt=\"%2\"")
                .arg(QString::fromLatin1(png.toBase64()), t[Text::DataArrayPage].toHtmlEscaped()));
        bytes = html.toUtf8();
    } else {
        return Result::failed(Text::ErrorReportFormat, {QDir::toNativeSeparators(file)});
    }
    return writeFileAtomically(file, bytes);
}
