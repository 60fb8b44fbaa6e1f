/*
 * Wraps one database's object iterator. Constructors obtain it through openGdbQuery, which hands
 * it back via SetIterator. open records the cover and scale and initialises the iterator, next
 * forwards to it, and close calls done. Rectangle forms build a one-rectangle cover owned by the
 * query and freed on close or destruction. Level forms turn the level into a scale through the
 * database. The C functions expose the same methods on a heap handle.
 */
#include "gdb/TGdbQuery.h"

#include "gdb/TGdbObjectIterator.h"
#include "gdb/TGeoDb.h"
#include "geo/GeoPoint.h"

TGdbQuery::TGdbQuery() = default;

TGdbQuery::TGdbQuery(TGeoDb& database) : database_(&database) {
    // The query is valid only when openGdbQuery answers 0 and an iterator actually arrived.
    if (database.openGdbQuery(*this) == 0 && iterator_) flags_ |= validFlag;
}

TGdbQuery::TGdbQuery(TGeoDb& database, GeoCover& cover, unsigned long scale, const void* formula)
    : TGdbQuery(database) {
    // On an invalid query this open answers 0 and the query stays closed.
    TGdbQuery::open(cover, scale, formula);
}

TGdbQuery::TGdbQuery(TGeoDb& database, GeoRect& rect, unsigned long scale, const void* formula)
    : TGdbQuery(database) {
    TGdbQuery::open(rect, scale, formula);
}

TGdbQuery::~TGdbQuery() {
    if (IsValid()) TGdbQuery::close();
    releaseCover();
}

void TGdbQuery::SetIterator(TGdbObjectIterator* iterator) {
    // Handing back the pointer already held is ignored, because reset on the same pointer would
    // delete the live iterator.
    if (iterator_.get() != iterator) iterator_.reset(iterator);
}

void TGdbQuery::releaseCover() {
    if (flags_ & ownsCoverFlag) {
        ownedCover_.reset(); // its destructor returns the rectangles to the pool
        cover_ = nullptr;
        flags_ &= ~ownsCoverFlag;
    }
}

int TGdbQuery::open(GeoCover& cover, unsigned long scale, const void* formula) {
    if (!IsValid()) return 0;
    if (IsOpen()) close();
    cover_ = &cover;
    scale_ = static_cast<std::uint32_t>(scale);
    if (formula) iterator_->setFormula(formula);
    // A refused init still opens the walk and answers 1. next then answers null because of
    // initFailedFlag, and only GetFlags shows the refusal.
    if (iterator_->init(cover, scale) != 0)
        flags_ |= initFailedFlag;
    else
        flags_ &= ~initFailedFlag;
    flags_ |= openFlag;
    return 1;
}

int TGdbQuery::open(GeoRect& rect, unsigned long scale, const void* formula) {
    if (!IsValid()) return 0;
    if (IsOpen()) close();
    // close frees an owned cover only for an open walk; this call frees one that is still held
    // otherwise.
    releaseCover();
    ownedCover_ = std::make_unique<GeoCover>();
    ownedCover_->add(rect);
    cover_ = ownedCover_.get();
    flags_ |= ownsCoverFlag;
    // The walk is now closed, so the cover form keeps ownedCover_ and ownsCoverFlag while pointing
    // cover_ at it again.
    return open(*cover_, scale, formula);
}

int TGdbQuery::open(GeoCover& cover, int level, const void* formula) {
    if (!IsValid()) return 0;
    return open(cover, database_->getScale(level), formula);
}

int TGdbQuery::open(GeoRect& rect, int level, const void* formula) {
    if (!IsValid()) return 0;
    return open(rect, database_->getScale(level), formula);
}

int TGdbQuery::close() {
    if (IsOpen()) {
        if (iterator_) iterator_->done();
        releaseCover();
        cover_ = nullptr;
        // Clearing initFailedFlag keeps a refused walk from affecting the next open.
        flags_ &= ~(openFlag | initFailedFlag);
    }
    return 1;
}

GdbObject* TGdbQuery::next() {
    if (!IsOpen() || (flags_ & initFailedFlag) || !iterator_) return nullptr;
    return iterator_->nextGdbObject();
}

int TGdbQuery::setFormula(const void* formula) {
    if (!formula || !iterator_) return -1;
    return iterator_->setFormula(formula);
}

int TGdbQuery::preprocessScaleLevel(int) {
    return 0;
}
int TGdbQuery::postprocessScaleLevel(int) {
    return 0;
}
int TGdbQuery::preprocessPriorityLayer(int) {
    return 0;
}
int TGdbQuery::postprocessPriorityLayer(int) {
    return 0;
}
int TGdbQuery::preprocessCell(TGeoCell*) {
    return 0;
}
int TGdbQuery::postprocessCell(TGeoCell*) {
    return 0;
}

extern "C" {

TGdbQuery* new__TGdbQuery(TGeoDb* database) {
    return database ? new TGdbQuery(*database) : nullptr;
}

void delete__TGdbQuery(TGdbQuery* query) {
    delete query;
}

int TGdbQuery__open(TGdbQuery* query, double west, double south, double east, double north,
                    int degrees, unsigned long scale, const void* formula) {
    if (!query) return 0;
    // degrees picks the unit for all four edges; for example, west -10 with degrees set becomes
    // deg2nrm(-10).
    auto angle = [degrees](double v) { return degrees ? deg2nrm(v) : rad2nrm(v); };
    // rect may be local because the rectangle form of open copies it into a cover owned by the
    // query.
    GeoRect rect{angle(west), angle(south), angle(east), angle(north)};
    return query->open(rect, scale, formula);
}

int TGdbQuery__close(TGdbQuery* query) {
    return query ? query->close() : 0;
}

GdbObject* TGdbQuery__next(TGdbQuery* query) {
    return query ? query->next() : nullptr;
}

int TGdbQuery__setFormula(TGdbQuery* query, const void* formula) {
    return query ? query->setFormula(formula) : 0;
}
}
