#include "access/core/DataArrayPicture.h"
#include <QFont>
#include <QPainter>

QColor dataArrayColour(Occupancy::State state)
{
    switch (state) {
    case Occupancy::Variable:
        return {120, 170, 240};
    case Occupancy::Member:
        return {130, 205, 130};
    case Occupancy::Conflict:
        return {230, 60, 50};
    default:
        return {250, 250, 250};
    }
}

QImage dataArrayPicture(const Occupancy& occupancy, int cell)
{
    constexpr int rows = (dataArrayBytes + dataArrayBytesPerRow - 1) / dataArrayBytesPerRow;
    const int labelWidth = cell * 3;
    QImage picture(labelWidth + dataArrayBytesPerRow * cell + 1, rows * cell + 1, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(qMax(6, cell * 5 / 8));
    painter.setFont(font);
    painter.setPen(Qt::gray);
    for (int row = 0; row < rows; ++row) {
        const int y = row * cell;
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, y, labelWidth - cell / 4, cell), Qt::AlignRight | Qt::AlignVCenter,
            QString::number(row * dataArrayBytesPerRow));
        painter.setPen(Qt::gray);
        for (int column = 0; column < dataArrayBytesPerRow; ++column) {
            const int position = row * dataArrayBytesPerRow + column;
            if (position >= dataArrayBytes)
                break;
            const QRect box(labelWidth + column * cell, y, cell, cell);
            painter.fillRect(box, dataArrayColour(occupancy.bytes[static_cast<size_t>(position)]));
            painter.drawRect(box);
        }
    }
    return picture;
}
