/*
 * Gives the camera worker its types, constants and calls for finding a body, setting it up,
 * shooting, and fetching live view and pictures. All references share one opaque pointer type, so
 * the compiler cannot tell a camera from a stream; a wrong kind shows up only at run time, as an
 * error code. Results come back through out pointers and failures as an EdsError. A shot travels
 * from an object event to EdsGetDirectoryItemInfo, then EdsDownload into a memory stream, then
 * EdsDownloadComplete or EdsDownloadCancel. A RAW picture can go on from its stream through
 * EdsCreateImageRef and EdsSaveImage into a second stream.
 */
#pragma once

#include <cstdint>

// Our own declarations of the camera SDK that the Canon worker thread calls. On this platform the
// functions are served by a simulated camera body (edsdk_*.cpp over the body's parts, edssim*.h);
// its test controls are in edssim.h.
// Every function is meant to be called from one thread, the camera worker.

using EdsError = uint32_t;
using EdsUInt32 = uint32_t;
using EdsInt32 = int32_t;
using EdsUInt64 = uint64_t;
using EdsBool = int32_t;
using EdsPropertyID = uint32_t;
using EdsCameraCommand = uint32_t;
using EdsPropertyEvent = uint32_t;
using EdsObjectEvent = uint32_t;
using EdsStateEvent = uint32_t;
using EdsTargetImageType = uint32_t;

// Every reference is counted; EdsRelease drops one count and frees the object at zero.
struct EdsObject;
using EdsBaseRef = EdsObject *;
using EdsCameraListRef = EdsBaseRef;
using EdsCameraRef = EdsBaseRef;
using EdsStreamRef = EdsBaseRef;
using EdsEvfImageRef = EdsBaseRef;
using EdsDirectoryItemRef = EdsBaseRef;
using EdsImageRef = EdsBaseRef;

// Property ids
enum : EdsPropertyID {
    kEdsPropID_ProductName = 0x002,
    kEdsPropID_FirmwareVersion = 0x007,
    kEdsPropID_BatteryLevel = 0x008,
    kEdsPropID_SaveTo = 0x00B,
    kEdsPropID_ImageQuality = 0x100,
    kEdsPropID_WhiteBalance = 0x106,
    kEdsPropID_ColorSpace = 0x10D,
    kEdsPropID_AEMode = 0x400,
    kEdsPropID_DriveMode = 0x401,
    kEdsPropID_ISOSpeed = 0x402,
    kEdsPropID_AFMode = 0x404,
    kEdsPropID_Av = 0x405,
    kEdsPropID_Tv = 0x406,
    kEdsPropID_ExposureCompensation = 0x407,
    kEdsPropID_AEModeSelect = 0x436,
    kEdsPropID_Evf_OutputDevice = 0x500,
    kEdsPropID_Evf_Mode = 0x501,
    kEdsPropID_Evf_WhiteBalance = 0x502,
    kEdsPropID_Evf_DepthOfFieldPreview = 0x504,
    kEdsPropID_Evf_Zoom = 0x507,
    kEdsPropID_Evf_ZoomPosition = 0x508,
    kEdsPropID_Evf_HistogramY = 0x515,
    kEdsPropID_Evf_HistogramR = 0x516,
    kEdsPropID_Evf_HistogramG = 0x517,
    kEdsPropID_Evf_HistogramB = 0x518,
    kEdsPropID_Evf_CoordinateSystem = 0x540,
};

// Values of three different properties share this enum, so equal numbers are unrelated: 2 means
// the host for SaveTo but the PC for Evf_OutputDevice.
enum : EdsUInt32 {
    kEdsSaveTo_Host = 2,
    kEdsColorSpace_sRGB = 1,
    kEdsEvfOutputDevice_PC = 2,
};

// Camera commands and their parameters
enum : EdsCameraCommand {
    kEdsCameraCommand_TakePicture = 0,
    kEdsCameraCommand_ExtendShutDownTimer = 1,
    kEdsCameraCommand_PressShutterButton = 4,
    kEdsCameraCommand_DoEvfAf = 0x102,
    kEdsCameraCommand_DriveLensEvf = 0x103,
};
// The ShutterButton values go with PressShutterButton, the DriveLens values with DriveLensEvf. A
// press holds until OFF is sent. Far steps are the near steps plus 0x8000, so Far2 is 0x8000 + 2 =
// 0x8002.
enum : EdsInt32 {
    kEdsCameraCommand_ShutterButton_OFF = 0,
    kEdsCameraCommand_ShutterButton_Completely_NonAF = 0x10003,
    kEdsEvfDriveLens_Near1 = 1,
    kEdsEvfDriveLens_Near2 = 2,
    kEdsEvfDriveLens_Near3 = 3,
    kEdsEvfDriveLens_Far1 = 0x8001,
    kEdsEvfDriveLens_Far2 = 0x8002,
    kEdsEvfDriveLens_Far3 = 0x8003,
};

// Events
enum : EdsUInt32 {
    // Each family has its own range, 0x1xx for properties, 0x2xx for objects and 0x3xx for states.
    // The All value at its start is used to register a handler for the whole family.
    kEdsPropertyEvent_All = 0x100,
    kEdsPropertyEvent_PropertyChanged = 0x101,
    kEdsPropertyEvent_PropertyDescChanged = 0x102,
    kEdsObjectEvent_All = 0x200,
    kEdsObjectEvent_DirItemCreated = 0x204,
    kEdsObjectEvent_DirItemRequestTransfer = 0x208,
    kEdsObjectEvent_DirItemCancelTransferDT = 0x20A,
    kEdsStateEvent_All = 0x300,
    kEdsStateEvent_Shutdown = 0x301,
    kEdsStateEvent_WillSoonShutDown = 0x303,
    kEdsStateEvent_ShutDownTimerUpdate = 0x304,
    kEdsStateEvent_CaptureError = 0x305,
    kEdsStateEvent_InternalError = 0x306,
};

// Picture formats of a directory item: RAW formats have bit 1 or bit 2 set.
enum : EdsUInt32 {
    // Masking with 6 gives 0 for Jpeg (1) and non-zero for RAW. Comparing with
    // kEdsObjectFormat_Raw instead would miss a format that has just one of the two bits.
    kEdsObjectFormat_Jpeg = 0x1,
    kEdsObjectFormat_Raw = 0x6,
};

// EdsSaveImage accepts these two values and answers EDS_ERR_NOT_SUPPORTED to others.
enum : EdsTargetImageType {
    kEdsTargetImageType_Jpeg = 1,
    kEdsTargetImageType_TIFF = 7,
};

// Error codes; edsErrorName gives the constant's name.
enum : EdsError {
    // Success has to stay zero, because callers test a result as a condition, as in if (const
    // EdsError e = ...).
    EDS_ERR_OK = 0,
    EDS_ERR_UNIMPLEMENTED = 0x1,
    EDS_ERR_INTERNAL_ERROR = 0x2,
    EDS_ERR_MEM_ALLOC_FAILED = 0x3,
    EDS_ERR_FILE_IO_ERROR = 0x20,
    EDS_ERR_INVALID_PARAMETER = 0x60,
    EDS_ERR_INVALID_HANDLE = 0x61,
    EDS_ERR_INVALID_POINTER = 0x62,
    EDS_ERR_INVALID_INDEX = 0x63,
    EDS_ERR_INVALID_LENGTH = 0x64,
    EDS_ERR_DEVICE_NOT_FOUND = 0x80,
    // A passing state: the download and development calls answer it before they add anything to a
    // stream, so the same call can be repeated later.
    EDS_ERR_DEVICE_BUSY = 0x81,
    EDS_ERR_DEVICE_INVALID = 0x82,
    EDS_ERR_SESSION_NOT_OPEN = 0xC0,
    EDS_ERR_COMM_DISCONNECTED = 0xC1,
    EDS_ERR_NOT_SUPPORTED = 0xC2,
    EDS_ERR_PROPERTIES_UNAVAILABLE = 0xD0,
    EDS_ERR_STREAM_READ_ERROR = 0xE0,
    EDS_ERR_TAKE_PICTURE_CARD_NG = 0x8D07,
    // The usual answer while live view has no frame ready yet; a polling loop tries again rather
    // than giving up.
    EDS_ERR_OBJECT_NOTREADY = 0xA102,
};

struct EdsCapacity {
    EdsInt32 numberOfFreeClusters;
    EdsInt32 bytesPerSector;
    EdsBool reset;
};

struct EdsPropertyDesc {
    EdsInt32 form;
    EdsInt32 access;
    EdsInt32 numElements; // may exceed the array when a device misreports
    // A loop over the entries must stop at the smaller of numElements and 128. With numElements at
    // 200, index 128 is already outside the array.
    EdsInt32 propDesc[128];
};

// The size is what the caller passes on to EdsDownload, so this is asked before the transfer.
struct EdsDirectoryItemInfo {
    EdsUInt64 size;
    EdsBool isFolder;
    EdsUInt32 format;
    char szFileName[256];
};

// EdsSaveImage reads JPEGQuality alone, and only for JPEG output, limiting it to 1 to 10.
struct EdsSaveImageSetting {
    EdsUInt32 JPEGQuality;
    EdsStreamRef iccProfileStream;
    EdsUInt32 reserved;
};

using EdsPropertyEventHandler = EdsError (*)(EdsPropertyEvent event, EdsPropertyID property,
                                             EdsUInt32 param, void *context);
using EdsObjectEventHandler = EdsError (*)(EdsObjectEvent event, EdsBaseRef object, void *context);
using EdsStateEventHandler = EdsError (*)(EdsStateEvent event, EdsUInt32 param, void *context);

// Initialisation comes before other SDK calls and termination after the last; references are
// released and sessions closed in between.
EdsError EdsInitializeSDK();
EdsError EdsTerminateSDK();

// Valid child indexes run from 0 to the count minus 1. The list and each child taken from it are
// separate references, and each needs its own EdsRelease.
EdsError EdsGetCameraList(EdsCameraListRef *outList);
EdsError EdsGetChildCount(EdsBaseRef ref, EdsUInt32 *outCount);
EdsError EdsGetChildAtIndex(EdsBaseRef ref, EdsInt32 index, EdsBaseRef *outRef);
// The result is the remaining count, not an error code, so 0 means that the object is gone.
EdsUInt32 EdsRelease(EdsBaseRef ref);

// Properties, commands and transfers of a body need its open session.
EdsError EdsOpenSession(EdsCameraRef camera);
EdsError EdsCloseSession(EdsCameraRef camera);

// The data is untyped, so size must be the byte size of the buffer and must suit the property's
// type.
EdsError EdsGetPropertyData(EdsBaseRef ref, EdsPropertyID property, EdsInt32 param, EdsUInt32 size,
                            void *outData);
EdsError EdsSetPropertyData(EdsBaseRef ref, EdsPropertyID property, EdsInt32 param, EdsUInt32 size,
                            const void *data);
EdsError EdsGetPropertyDesc(EdsBaseRef ref, EdsPropertyID property, EdsPropertyDesc *outDesc);

EdsError EdsSendCommand(EdsCameraRef camera, EdsCameraCommand command, EdsInt32 param);
EdsError EdsSetCapacity(EdsCameraRef camera, EdsCapacity capacity);

// The context pointer is handed back to the handler unchanged, so what it points to must outlive
// the registration.
EdsError EdsSetObjectEventHandler(EdsCameraRef camera, EdsObjectEvent event,
                                  EdsObjectEventHandler handler, void *context);
EdsError EdsSetPropertyEventHandler(EdsCameraRef camera, EdsPropertyEvent event,
                                    EdsPropertyEventHandler handler, void *context);
EdsError EdsSetCameraStateEventHandler(EdsCameraRef camera, EdsStateEvent event,
                                       EdsStateEventHandler handler, void *context);

EdsError EdsCreateMemoryStream(EdsUInt64 bufferSize, EdsStreamRef *outStream);
// The pointer leads into the stream's own memory. Copy the bytes out before the stream is released
// or written again.
EdsError EdsGetPointer(EdsStreamRef stream, void **outPointer);
EdsError EdsGetLength(EdsStreamRef stream, EdsUInt64 *outLength);

// The image reference is tied to the stream, which receives the frame that EdsDownloadEvfImage
// fetches.
EdsError EdsCreateEvfImageRef(EdsStreamRef stream, EdsEvfImageRef *outEvfImage);
EdsError EdsDownloadEvfImage(EdsCameraRef camera, EdsEvfImageRef evfImage);

EdsError EdsGetDirectoryItemInfo(EdsDirectoryItemRef item, EdsDirectoryItemInfo *outInfo);
EdsError EdsDownload(EdsDirectoryItemRef item, EdsUInt64 size, EdsStreamRef stream);
EdsError EdsDownloadComplete(EdsDirectoryItemRef item);
EdsError EdsDownloadCancel(EdsDirectoryItemRef item);

// The stream must already hold RAW data; anything else, such as a JPEG, is refused with
// EDS_ERR_INVALID_PARAMETER.
EdsError EdsCreateImageRef(EdsStreamRef stream, EdsImageRef *outImage);
EdsError EdsSaveImage(EdsImageRef image, EdsTargetImageType type, EdsSaveImageSetting settings,
                      EdsStreamRef outStream);

// The constant's name of an error code, or nullptr for a code this SDK does not define.
const char *edsErrorName(EdsError error);
