#pragma once

#include <pugixml.hpp>

namespace haulway {

// The XML form of the save-file records (those with RecordFields), in the shape
// .NET's XmlSerializer gives them:
//
//   <GameDataObject>                      root: the record's class name, last part only
//     <userCash>900</userCash>            one child element per field, by name, in order
//     <controlType>ARROW</controlType>    enumerations by member name (a number is read too)
//     <loadGame>true</loadGame>           booleans true/false
//     <lastPos><float>1.5</float>...</lastPos>       arrays: one item element per element,
//     <trucksData><TruckData>...</TruckData></trucksData>  named after the element type
//     <tsd><city>false</city>...</tsd>    a record field: its fields as children
//   </GameDataObject>
//
// Floats use the shortest text that reads back to the same value, and NaN, INF, -INF.
// Reading ignores unknown elements and keeps the default of a field whose element is
// absent; an element whose text does not parse, or a root of another name, raises
// SerializationError.
class XmlBinding {
  public:
    template <class T>
    static void Write(pugi::xml_document& document, const T& record);
    template <class T>
    static T Read(const pugi::xml_document& document);
};

}  // namespace haulway
