#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

// A push button showing a picture with its caption below it (or the caption
// alone, or the picture alone): the command buttons of most windows. Form
// styling finds buttons by this class.
class PictureButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor foreColor READ foreColor WRITE setForeColor)

public:
    explicit PictureButton(QWidget* parent = nullptr);
    explicit PictureButton(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& color);
    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QColor m_back;
    QColor m_fore;
};
