#pragma once
// The attribute that carries an entity's exchange number.
//
// Every construction attaches a new attribute at the end of the owner's chain, so numbering
// one entity again (from any thread) never frees an attribute another thread may be reading;
// find() gives the newest. The attributes go with their entity.
#include "tesk/entity.h"

class ATTRIB_TRANSVOY_ID : public ATTRIB {
public:
    ATTRIB_TRANSVOY_ID() : ATTRIB(nullptr) {}
    ATTRIB_TRANSVOY_ID(ENTITY* owner, int number) : ATTRIB(nullptr), m_number(number) { attach_to(owner); }
    const char* type_name() const override { return "ATTRIB_TRANSVOY_ID"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB>(this, level, ATTRIB_TRANSVOY_ID_TYPE, ATTRIB_TRANSVOY_ID_LEVEL);
    }
    int number() const { return m_number; }
    // The entity's newest exchange-number attribute, or null.
    static ATTRIB_TRANSVOY_ID* find(const ENTITY* entity);
    void save_data(tesk::record_writer& out) const override;
    void restore_data(tesk::record_reader& in) override;

private:
    int m_number = 0;
};

bool is_ATTRIB_TRANSVOY_ID(const ENTITY* entity);
