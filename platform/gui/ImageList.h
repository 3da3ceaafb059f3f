#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vorlick {

// One picture of an image list, with its key (empty when it was added without one).
class ListImage {
public:
    ListImage(QString key, QImage picture) : key_(std::move(key)), picture_(std::move(picture)) {}

    const QString& Key() const { return key_; }
    const QImage& Picture() const { return picture_; }

private:
    QString key_;
    QImage picture_;
};

// The pictures of an image list, at positions counted from 1. A key, when given, is unique within the list and
// compared exactly, letter case included; any number of pictures may have no key.
class ListImageCollection {
public:
    // Inserts the picture at `position` (from 1 to Count() + 1), or appends it when no position is given, and gives
    // back the new entry. A position outside that range raises IndexOutOfBounds, a key the list already holds
    // KeyNotUnique and an empty picture InvalidPicture; the list is unchanged after a failure.
    const ListImage& Add(std::optional<int> position, const QString& key, const QImage& picture);
    const ListImage& Add(const QString& key, const QImage& picture) { return Add(std::nullopt, key, picture); }

    int Count() const { return static_cast<int>(images_.size()); }
    // By position from 1 (IndexOutOfBounds outside the list) or by key (ElementNotFound for a key it lacks).
    const ListImage& Item(int index) const;
    const ListImage& Item(const QString& key) const;
    bool HasKey(const QString& key) const;

private:
    const ListImage* find(const QString& key) const;

    std::vector<std::unique_ptr<ListImage>> images_;
};

// The image list control: pictures that other controls (a toolbar) show by key. It is no widget; it lives on its
// window as a named child object.
class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr) : QObject(parent) {}

    ListImageCollection& ListImages() { return images_; }
    const ListImageCollection& ListImages() const { return images_; }

private:
    ListImageCollection images_;
};

} // namespace vorlick
