/*
 * Builds the JSON body of a product create from the form's input. Two local helpers leave out
 * empty texts and amounts that are not positive; fields with another rule are written one by one,
 * and the catalog id then picks one of two closing sets.
 */
#include "tavrolinde_mobile/src/net/product_create_input.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"

namespace tavro {

Json CreateProductInput::toJson() const {
  Json out = Json::object();
  out["name"] = jsonText(name);
  out["mrp_minor"] = mrpMinor;
  out["selling_price_minor"] = sellingPriceMinor;
  const auto text = [&out](const char *key, const std::optional<QString> &value) {
    if (value && !value->isEmpty()) out[key] = jsonText(*value);
  };
  const auto positive = [&out](const char *key, const std::optional<qint64> &value) {
    if (value && *value > 0) out[key] = *value;
  };
  positive("compare_at_price_minor", compareAtPriceMinor);
  text("name_bn", nameBn);
  text("generic_name", genericName);
  text("manufacturer", manufacturer);
  text("brand", brand);
  text("strength", strength);
  text("dosage_form", dosageForm);
  text("sku", sku);
  text("barcode", barcode);
  // These two are sent whenever set, zero included: a reorder level of 0 goes out as 0, while 0
  // warranty days are left out.
  if (packSize) out["pack_size"] = *packSize;
  if (reorderLevel) out["reorder_level"] = *reorderLevel;
  if (ncdClass) out["ncd_class"] = jsonText(*ncdClass);
  if (isAntibiotic == true) out["is_antibiotic"] = true;
  if (rxRequired == true) out["rx_required"] = true;
  if (minLicenseGrade) out["min_license_grade"] = jsonText(*minLicenseGrade);
  // Unset and true both leave the key out; only an explicit false is sent.
  if (listed == false) out["listed"] = false;
  text("inventory_mode", inventoryMode);
  text("device_category", deviceCategory);
  text("uom_hierarchy_json", uomHierarchyJson);
  positive("warranty_days", warrantyDays);
  const bool byMeasure = soldBy == QStringLiteral("weight") || soldBy == QStringLiteral("volume");
  // With "weight" and a price of 12000 but no unit, none of the three keys is sent. The checks
  // also make the dereferences below valid.
  if (byMeasure && pricePerUomMinor.value_or(0) > 0 && weightUom && !weightUom->isEmpty()) {
    out["sold_by"] = jsonText(*soldBy);
    out["price_per_uom_minor"] = *pricePerUomMinor;
    out["weight_uom"] = jsonText(*weightUom);
  }
  // An empty catalog id counts as no link. A catalogSource or productType set on such a product is
  // not sent.
  if (!catalogProductId || catalogProductId->isEmpty()) {
    out["is_local"] = isLocal;
    text("variant_attrs_json", variantAttrsJson);
    text("variant_label", variantLabel);
    text("variant_group_id", variantGroupId);
    text("catalog_variant_id", catalogVariantId);
    text("catalog_image_r2_key", catalogImageR2Key);
  } else {
    out["catalog_product_id"] = jsonText(*catalogProductId);
    // isLocal is ignored here, as its default of true would contradict the link.
    out["is_local"] = false;
    text("catalog_source", catalogSource);
    text("product_type", productType);
    text("variant_attrs_json", variantAttrsJson);
    text("variant_label", variantLabel);
    text("catalog_variant_id", catalogVariantId);
    text("catalog_image_r2_key", catalogImageR2Key);
    text("variant_group_id", variantGroupId);
  }
  return out;
}

}  // namespace tavro
