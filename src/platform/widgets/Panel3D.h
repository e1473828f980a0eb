#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A framed panel with a caption, back and fore colours and a bevel: the
// caption and framing panel of most windows. Other controls may sit inside.
// Form styling finds panels by this class and recolours them by their back
// colour.
class Panel3D : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor foreColor READ foreColor WRITE setForeColor)

public:
    enum class Bevel { None, Raised, Inset };

    explicit Panel3D(QWidget* parent = nullptr);
    explicit Panel3D(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    QColor backColor() const { return m_back; }
    void setBackColor(const QColor& color);
    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor& color);
    // The back colour as the number the windows compare.
    int backColorValue() const;

    Bevel bevelOuter() const { return m_outer; }
    void setBevelOuter(Bevel bevel);
    Bevel bevelInner() const { return m_inner; }
    void setBevelInner(Bevel bevel);
    // Width of each bevel and of the flat border between them, in pixels.
    int bevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int pixels);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // The area inside the bevels, where the caption is drawn.
    QRect captionRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QColor m_back;
    QColor m_fore;
    Bevel m_outer = Bevel::Raised;
    Bevel m_inner = Bevel::None;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};
