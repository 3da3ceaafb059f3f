/*
 * Keeps pictures in the order of their positions and finds them by position or key. Add makes its
 * three checks before it touches the vector, so a failed call changes nothing; key lookups go
 * through find, which walks the list from the front. Each entry is allocated on its own, so a
 * reference handed out stays valid while later insertions move the pointers.
 */
#include "platform/gui/ImageList.h"

#include "platform/core/RoutineFailure.h"

namespace vorlick {

const ListImage& ListImageCollection::Add(std::optional<int> position, const QString& key, const QImage& picture) {
    // With 3 pictures, position 4 appends and position 2 moves the second and third up by one.
    const int at = position.value_or(Count() + 1);
    if (at < 1 || at > Count() + 1) {
        RaiseFailure(Failure::IndexOutOfBounds, QStringLiteral("Index out of bounds: %1").arg(at));
    }
    if (!key.isEmpty() && HasKey(key)) {
        RaiseFailure(Failure::KeyNotUnique, QStringLiteral("Key is not unique in collection: %1").arg(key));
    }
    if (picture.isNull()) {
        RaiseFailure(Failure::InvalidPicture, QStringLiteral("Invalid picture for key %1").arg(key));
    }
    const auto inserted = images_.insert(images_.begin() + (at - 1), std::make_unique<ListImage>(key, picture));
    return **inserted;
}

const ListImage& ListImageCollection::Item(int index) const {
    if (index < 1 || index > Count()) {
        RaiseFailure(Failure::IndexOutOfBounds, QStringLiteral("Index out of bounds: %1").arg(index));
    }
    return *images_[index - 1];
}

// An empty key raises ElementNotFound even when the list holds pictures without a key, since find
// does not match them.
const ListImage& ListImageCollection::Item(const QString& key) const {
    const ListImage* image = find(key);
    if (image == nullptr) {
        RaiseFailure(Failure::ElementNotFound, QStringLiteral("Element not found: %1").arg(key));
    }
    return *image;
}

bool ListImageCollection::HasKey(const QString& key) const {
    return find(key) != nullptr;
}

const ListImage* ListImageCollection::find(const QString& key) const {
    if (key.isEmpty()) {
        return nullptr; // pictures without a key are reached by position only
    }
    for (const auto& image : images_) {
        if (image->Key() == key) {
            return image.get();
        }
    }
    return nullptr;
}

} // namespace vorlick
