# The product as a file of the flash image: the driver with its texts as a resource, and its setup data beside it.

set(DRIVER_FILE_GUID 0A7A81EF-4F92-4F6A-85CD-F22886FE3843)
set(SETUP_DATA_SECTION_GUID FE612B72-203C-47B1-8560-A66D946EB371)

# Font, database, strings and config routing.
set(HII_PROTOCOLS
  E9CA4775-8657-47FC-97E7-7ED65A084324 EF9FC172-A1B2-4693-B327-6D32FC416042
  0FD96974-23AA-4CDC-B9CB-98D17750322A 587E72D7-CC50-4F79-8209-CA291FC1A10F)

add_uefi_image(driver ENTRY SetupEngineEntry
  HII ${GENERATED_DIR}/resources/strings.hii OUTPUT ${FIRMWARE_DIR}/driver.efi)
# The update's own link shows the update's version.
add_uefi_image(driver_update ENTRY SetupEngineEntry
  HII ${GENERATED_DIR}/resources/strings.hii IDENTITY ${UPDATE_IDENTITY_SOURCE})
add_versioned_flash_file(front_end ${FIRMWARE_DIR}/driver.efi ${PROJECT_BINARY_DIR}/images/driver_update.efi
  GUID ${DRIVER_FILE_GUID} DEPEX ${VARIABLE_SERVICES} ${HII_PROTOCOLS}
  FREEFORM ${SETUP_DATA_SECTION_GUID}=${SETUP_DATA_BLOB})
set_property(DIRECTORY APPEND PROPERTY FLASH_TARGETS driver_efi driver_update_efi setup_data)
